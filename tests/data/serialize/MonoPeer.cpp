/*
 * Runs the C# peer through the shell and collects its output. The first call of Get decides
 * whether the peer can run: the constructor either makes a fresh folder for this process or leaves
 * a problem text, which callers check before Run.
 */
#include "MonoPeer.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Keeps spaces in a path from splitting it into two arguments; the path must not hold a single
// quote itself.
std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return "cannot start: " + command;
    }
    char chunk[4096];
    while (std::size_t got = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
    // pclose returns a wait status, not an exit code. A command ended by a signal has no exit code
    // and reports -1.
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

const MonoPeer& MonoPeer::Get() {
    static const MonoPeer peer;
    return peer;
}

MonoPeer::MonoPeer() {
#if defined(SERIALIZE_PEER_EXE) && defined(SERIALIZE_PEER_MONO)
    _exe = SERIALIZE_PEER_EXE;
    _mono = SERIALIZE_PEER_MONO;
    if (!std::filesystem::exists(_exe)) {
        _problem = "the C# peer " + _exe.string() + " is missing; build the target test_data_serialize_peer";
        return;
    }
    // Cases run side by side, each in a process of its own: every process writes its own files.
    _dir = std::filesystem::path(SIEGEWORKS_BINARY_DIR) / "serialize_peer" / ("run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
#else
    _problem = "mono was not found when the build was configured (mcs and mono are needed for this test); "
               "scripts/install-deps installs the packages mono-runtime and mono-mcs, then configure again";
#endif
}

MonoPeer::~MonoPeer() {
    // The overload with an error code does not throw, as a destructor must not. The folder is
    // empty if the constructor stopped early.
    std::error_code ignored;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
}

std::string MonoPeer::Run(const std::string& arguments, int& status) const {
    return RunCommand(Quote(_mono) + " " + Quote(_exe) + " " + arguments, status);
}
