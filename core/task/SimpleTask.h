#pragma once
#include "core/task/Task.h"

namespace BaseFramework {

/// A task that does its work at once: Execute runs onStart, doAction and onFinish in one call
/// (and again on every later Execute).
class SimpleTask final : public Task<SimpleTask> {
public:
    void ExecuteInternal() override;
};

}  // namespace BaseFramework
