#pragma once
#include <string>

#include "ProgressLog.h"
#include "engine/render/Image.h"

namespace balance {

/// The picture of a run: time per location (a bar per stay), gold over time on a log scale,
/// and the three upgrade levels over time, one panel above the other, each with a pale band per map.
class BalancePlot {
public:
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 1260;

    /// The picture of `log`, its title naming the bot's strategy when one is given.
    static engine::Image Draw(const ProgressLog& log, const std::string& strategy = "");
};

}  // namespace balance
