#pragma once
#include <filesystem>
#include <string>

/// The C# peer (peer/*.cs), built with the platform's compiler into the build folder with the
/// tests (tests/data/CMakeLists.txt), and run with the platform's runtime. Its types live in an
/// assembly named like the library the C++ writer names (SIEGEWORKS_LIBRARY_NAME).
class MonoPeer {
public:
    /// The peer of this process.
    static const MonoPeer& Get();

    /// Empty when the peer is ready; otherwise why not (mono missing, the peer not built).
    const std::string& Problem() const { return _problem; }
    /// A scratch folder of this process in the build folder, removed at exit.
    const std::filesystem::path& Dir() const { return _dir; }
    /// Runs the peer with the arguments; returns what it printed (stdout and stderr), and sets
    /// status to its exit status.
    std::string Run(const std::string& arguments, int& status) const;

private:
    MonoPeer();
    ~MonoPeer();
    std::filesystem::path _exe;
    std::filesystem::path _mono;
    std::filesystem::path _dir;
    std::string _problem;
};

/// Runs a shell command, returns its output (stdout and stderr) and sets its exit status.
std::string RunCommand(const std::string& command, int& status);
