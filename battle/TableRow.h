#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/log/Log.h"

/// Which row of a configuration table a saved index reads.
class TableRow {
public:
    /// index itself when it lies within count rows; otherwise (logged with what) the nearest
    /// row: a level or location saved under a longer table (one that shrank with an update)
    /// keeps the last row instead of failing at every start. An empty table throws out_of_range.
    static std::size_t Of(std::int32_t index, std::size_t count, const char* what) {
        if (count == 0) throw std::out_of_range(std::string("the table of ") + what + " has no rows");
        if (index >= 0 && static_cast<std::size_t>(index) < count) return static_cast<std::size_t>(index);
        const std::size_t row = index < 0 ? 0 : count - 1;
        BaseFramework::Log::E("BattleModule", "{0} {1} lies outside its table of {2} rows; row {3} is used", what, index,
                              count, row);
        return row;
    }
};
