#pragma once
// A world whose resource database reads a fresh content folder of the test's own, with the
// engine log recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/World.h"

namespace restest {

/// The engine log's lines, kept while the capture lives (standard error stays quiet).
class LogLines {
public:
    LogLines() {
        engine::EngineLog::SetEchoToStderr(false);
        _handle = engine::EngineLog::AddListener([this](std::string_view text, engine::LogSeverity severity) {
            _lines.push_back({std::string(text), severity});
        });
    }
    ~LogLines() {
        engine::EngineLog::RemoveListener(_handle);
        engine::EngineLog::SetEchoToStderr(true);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// Lines of one severity that contain `part`.
    int Count(engine::LogSeverity severity, std::string_view part = {}) const {
        int n = 0;
        for (const auto& [text, s] : _lines) n += s == severity && text.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::pair<std::string, engine::LogSeverity>> _lines;
    int _handle = 0;
};

class ResFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::path(::testing::TempDir()) / ("res_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        world.GetResources().SetRoot(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    /// Writes a content file (path with its extension).
    void WriteFile(const std::string& path, std::string_view text) {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Writes a small picture of one colour.
    void WritePicture(const std::string& path, int width, int height, engine::Color color) {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::Image::Filled(width, height, color).WritePng(file.string(), false));
    }
    /// Lines of one severity that contain `part`.
    int Count(engine::LogSeverity severity, std::string_view part = {}) const { return log.Count(severity, part); }

    LogLines log;
    engine::World world;
    std::filesystem::path root;
};

}  // namespace restest
