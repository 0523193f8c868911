#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BaseFramework {

/// Rows of fields, in order.
using TextTable = std::vector<std::vector<std::string>>;

/// Comma-separated text tables.
class CsvUtil {
public:
    /// The rows of the text: lines split at LF and CR (empty ones dropped), fields separated by
    /// commas, a quoted field ("a, b") losing its quotes but keeping doubled quotes inside; every
    /// row ends with one empty field; rows of empty fields only are dropped. Nothing for no line.
    static std::optional<TextTable> LoadCsv(std::string_view csvText);
    /// The table turned by 90 degrees, the trailing empty column dropped; empty (with a warning)
    /// when a row is shorter than the columns taken.
    static TextTable Row2Column(const TextTable& source);
};

/// Tab-separated text tables.
class TsvUtil {
public:
    /// The rows of the text: lines split at LF and CR (empty ones dropped), each split at every
    /// TAB (empty fields kept). Nothing for no line.
    static std::optional<TextTable> LoadTsv(std::string_view csvText);
};

}  // namespace BaseFramework
