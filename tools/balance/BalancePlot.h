#pragma once
#include "ProgressLog.h"
#include "engine/render/Image.h"

namespace balance {

/// The picture of a run: time per location (a bar per stay), gold over time on a log scale,
/// and the three upgrade levels over time, one panel above the other.
class BalancePlot {
public:
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 1260;

    static engine::Image Draw(const ProgressLog& log);
};

}  // namespace balance
