// Runs the real executable, as a player or a script would, and keeps what it printed.
#pragma once
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

/// Exit status, standard output and standard error of one run.
struct Outcome {
    int status = -1;
    std::string out, err;
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

inline std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// A path of this process's own that nothing is at yet (a data folder or a content copy).
inline fs::path Scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("sw_e2e_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

/// Runs build/siegeworks with `args` (and `env` in front); standard error is kept apart.
inline Outcome RunGame(const std::string& args, const std::string& env = "") {
    static int serial = 0;
    const fs::path errDir = Scratch("stderr" + std::to_string(serial++));
    fs::create_directories(errDir);
    const fs::path errFile = errDir / "err.txt";
    std::string command = env + " " + std::string(SIEGEWORKS_BINARY_DIR) + "/siegeworks " + args + " 2>" + errFile.string();
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf;
    while (fgets(buf.data(), buf.size(), pipe)) run.out += buf.data();
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = ReadAll(errFile);
    fs::remove_all(errDir);
    return run;
}

}  // namespace e2e
