#include "app/BootCheck.h"

#include "data/config/ConfigHelper.h"
#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"

BootCheck::BootCheck() {
    engine::ContentFaults::Clear();
    _listener = engine::EngineLog::AddListener([this](std::string_view message, engine::LogSeverity severity) {
        if (severity != engine::LogSeverity::Exception) return;
        std::lock_guard lock(_mutex);
        if (!_exception) _exception = std::string(message);
    });
}

BootCheck::~BootCheck() { engine::EngineLog::RemoveListener(_listener); }

std::optional<std::string> BootCheck::Failure() {
    // The tables are read here, at start, rather than when a record first needs a default: a
    // broken one would otherwise give an attack interval of 0 that the next save keeps.
    ConfigHelper::GetConfig<MapBean>();
    ConfigHelper::GetConfig<AtkPowerBean>();
    ConfigHelper::GetConfig<AtkSpdBean>();
    ConfigHelper::GetConfig<AtkNumBean>();
    if (const auto& fault = engine::ContentFaults::First()) return "content error: " + *fault;
    std::lock_guard lock(_mutex);
    if (_exception) return "start-up failed: " + *_exception;
    return std::nullopt;
}
