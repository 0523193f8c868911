// Runs the real executable, as a player or a script would, and keeps what it printed.
#pragma once
#include <sys/wait.h>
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

/// A run of the real executable with its standard output on a pipe; the caller reads and may kill it.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

/// Starts build/siegeworks with `args`, standard error dropped.
inline Child Spawn(const std::string& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string command = std::string(SIEGEWORKS_BINARY_DIR) + "/siegeworks " + args + " 2>/dev/null";
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, ::fdopen(fds[0], "r")};
}

}  // namespace e2e
