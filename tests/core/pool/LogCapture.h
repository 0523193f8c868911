#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

/// Records the engine log's lines while it lives, and keeps standard error quiet.
class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogSeverity severity;
    };
    LogCapture() {
        engine::EngineLog::SetEchoToStderr(false);
        _handle = engine::EngineLog::AddListener(
            [this](std::string_view message, engine::LogSeverity severity) { lines.push_back({std::string(message), severity}); });
    }
    ~LogCapture() {
        engine::EngineLog::RemoveListener(_handle);
        engine::EngineLog::SetEchoToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The texts written at one severity, in order.
    std::vector<std::string> Texts(engine::LogSeverity severity) const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.severity == severity) out.push_back(l.text);
        return out;
    }

    std::vector<Line> lines;

private:
    int _handle = 0;
};

}  // namespace testsupport
