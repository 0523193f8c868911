#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

/// Collects the engine's error lines while alive, and keeps standard error quiet.
class ErrorLines {
public:
    ErrorLines() {
        engine::EngineLog::SetEchoToStderr(false);
        _handle = engine::EngineLog::AddListener([this](std::string_view message, engine::LogSeverity severity) {
            if (severity == engine::LogSeverity::Error) lines.emplace_back(message);
        });
    }
    ~ErrorLines() {
        engine::EngineLog::RemoveListener(_handle);
        engine::EngineLog::SetEchoToStderr(true);
    }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    /// True when some line contains the text.
    bool Has(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int _handle = 0;
};
