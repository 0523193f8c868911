#include "MonoPeer.h"

#include <cstdio>
#include <sys/wait.h>

namespace {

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
    int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

const MonoPeer& MonoPeer::Get() {
    static const MonoPeer peer;
    return peer;
}

MonoPeer::MonoPeer() : _dir(std::filesystem::path(SIEGEWORKS_BINARY_DIR) / "serialize_peer") {
    int status = 0;
    RunCommand("command -v mcs && command -v mono", status);
    if (status != 0) {
        _problem = "mono is not installed (mcs and mono are needed for this test); "
                   "scripts/install-deps installs the packages mono-runtime and mono-mcs";
        return;
    }
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir / "bin");
    const std::filesystem::path source = std::filesystem::path(SIEGEWORKS_SOURCE_DIR) / "tests/data/serialize/peer";
    const std::filesystem::path library = _dir / "bin" / (std::string(SIEGEWORKS_LIBRARY_NAME) + ".dll");
    std::string output = RunCommand("mcs -nologo -warn:0 -target:library -out:" + Quote(library) + " " +
                                        Quote(source / "Records.cs") + " " + Quote(source / "Graphs.cs"),
                                    status);
    if (status == 0) {
        output = RunCommand("mcs -nologo -warn:0 -r:" + Quote(library) + " -out:" + Quote(_dir / "bin" / "peer.exe") +
                                " " + Quote(source / "Peer.cs"),
                            status);
    }
    if (status != 0) _problem = "building the C# peer failed:\n" + output;
}

std::string MonoPeer::Run(const std::string& arguments, int& status) const {
    return RunCommand("mono " + Quote(_dir / "bin" / "peer.exe") + " " + arguments, status);
}
