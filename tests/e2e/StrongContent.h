// A copy of the built content whose tables make a fight short: every fragment has 1 hit point,
// the volley interval is the shortest, and five catapults stand from the start. The shipped
// tables are never touched; the copy lives in a scratch folder of the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace e2e {

/// Rewrites column `column` of the CSV `in` into `out`: `edit(row, old value)` gives the new value.
inline void EditColumn(const fs::path& in, const fs::path& out, const std::string& column,
                       const std::function<std::string(int row, const std::string& value)>& edit) {
    std::istringstream text(ReadAll(in));
    std::ostringstream result;
    std::string line;
    int target = -1;
    for (int row = -1; std::getline(text, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        if (row == -1) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == column) target = static_cast<int>(i);
            EXPECT_GE(target, 0) << column << " not in " << in;
        } else if (target >= 0 && target < static_cast<int>(cells.size())) {
            cells[static_cast<std::size_t>(target)] = edit(row, cells[static_cast<std::size_t>(target)]);
        }
        for (std::size_t i = 0; i < cells.size(); ++i) result << (i ? "," : "") << cells[i];
        result << "\n";
    }
    std::ofstream(out, std::ios::binary) << result.str();
}

/// The built content copied to a scratch folder with the strong tables generated into it.
inline fs::path StrongContent(const std::string& name) {
    const fs::path copy = Scratch(name);
    fs::copy(SIEGEWORKS_CONTENT_DIR, copy, fs::copy_options::recursive);
    const fs::path source = fs::path(SIEGEWORKS_SOURCE_DIR) / "content" / "Config";
    const fs::path csv = copy / "StrongCsv";
    fs::create_directories(csv);
    for (const char* table : {"MapBean", "AtkPowerBean", "AtkSpdBean", "AtkNumBean"})
        fs::copy_file(source / (std::string(table) + ".csv"), csv / (std::string(table) + ".csv"));
    auto edit = [&](const char* table, const std::string& column, auto fn) {
        const fs::path file = csv / (std::string(table) + ".csv");
        const fs::path edited = csv / (std::string(table) + ".edited");
        EditColumn(file, edited, column, fn);
        fs::rename(edited, file);
    };
    edit("MapBean", "HP", [](int, const std::string&) { return std::string("1"); });
    edit("AtkSpdBean", "SpdIntervalTime", [](int, const std::string&) { return std::string("0.50"); });
    edit("AtkNumBean", "NumVal", [](int, const std::string&) { return std::string("5"); });
    const std::string command = std::string(SIEGEWORKS_BINARY_DIR) + "/tools/tables/siegeworks_tables " + csv.string() +
                                " " + (copy / "Config" / "Bean").string() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove_all(csv);
    return copy;
}

/// One progress line of a headless run.
struct ProgressLine {
    long second = 0;
    int location = 0;
    int battle = 0;
    std::string gold;
    int fragments = 0;
};

/// The progress lines of a headless run's standard output.
inline std::vector<ProgressLine> ProgressLines(const std::string& out) {
    std::vector<ProgressLine> lines;
    std::istringstream text(out);
    for (std::string row; std::getline(text, row);) {
        if (row.rfind("t=", 0) != 0) continue;
        ProgressLine line;
        std::istringstream in(row);
        for (std::string field; in >> field;) {
            const auto eq = field.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
            if (key == "t") line.second = std::stol(value);
            if (key == "location") line.location = std::stoi(value);
            if (key == "battle") line.battle = std::stoi(value);
            if (key == "gold") line.gold = value;
            if (key == "fragments") line.fragments = std::stoi(value);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace e2e
