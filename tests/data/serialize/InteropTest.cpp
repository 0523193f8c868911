// What the C++ writer produces must be what the platform's own formatter produces for the same
// graph, so that either side reads the other's: checked against the real formatter, run by mono.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "MonoPeer.h"
#include "SerialGraphs.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers have to check for
// that.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonoInterop : public ::testing::TestWithParam<SerialGraphs::Graph> {
protected:
    // The peer writes every graph once and reads every C++ graph once, for all the cases.
    static void SetUpTestSuite() {
        const MonoPeer& peer = MonoPeer::Get();
        // Nothing is reported here; SetUp fails each case with the same problem text.
        if (!peer.Problem().empty()) return;
        std::filesystem::create_directories(peer.Dir() / "mono");
        std::filesystem::create_directories(peer.Dir() / "cpp");
        int status = 0;
        std::string output = peer.Run("write-all '" + (peer.Dir() / "mono").string() + "'", status);
        if (status != 0) _peerError = "peer write-all failed: " + output;
        for (const auto& graph : SerialGraphs::AllGraphs()) {
            auto bytes = graph.write();
            // The stream is a temporary, closed at the end of this statement, so every file is
            // complete before read-all starts.
            std::ofstream(peer.Dir() / "cpp" / (graph.name + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        output = peer.Run("read-all '" + (peer.Dir() / "cpp").string() + "'", status);
        if (status != 0) _peerError += "peer read-all failed: " + output;
        std::istringstream lines(output);
        // Each line is filed under the text before its first space: "BigInt OK" goes under
        // "BigInt". A line without a space is its own key.
        for (std::string line; std::getline(lines, line);) _peerVerdict[line.substr(0, line.find(' '))] = line;
    }

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no case compares files
        // that were not written.
        ASSERT_EQ(MonoPeer::Get().Problem(), "");
        ASSERT_EQ(_peerError, "");
    }

    static std::vector<std::uint8_t> MonoBytes(const std::string& name) {
        return ReadFile(MonoPeer::Get().Dir() / "mono" / (name + ".bin"));
    }

    // Static because the suite's setup runs once, before any fixture object exists.
    static inline std::string _peerError;
    static inline std::map<std::string, std::string> _peerVerdict;
};

TEST_P(MonoInterop, WritesTheSameBytesAsThePlatform) {
    const auto& graph = GetParam();
    auto ours = graph.write();
    auto theirs = MonoBytes(graph.name);
    // Catches a file the peer did not write, which would otherwise show up as a difference at byte
    // 0.
    ASSERT_FALSE(theirs.empty());
    // Length of the common start. If one side is a prefix of the other, it equals the shorter
    // length.
    std::size_t same = 0;
    while (same < ours.size() && same < theirs.size() && ours[same] == theirs[same]) ++same;
    EXPECT_TRUE(ours == theirs) << "first difference at byte " << same << " of " << ours.size() << " (platform: "
                                << theirs.size() << ")";
}

TEST_P(MonoInterop, ReadsWhatThePlatformWrote) {
    const auto& graph = GetParam();
    EXPECT_EQ(graph.check(MonoBytes(graph.name)), "");
}

TEST_P(MonoInterop, PlatformReadsWhatWeWrote) {
    const auto& graph = GetParam();
    // A graph without a verdict gets an empty string from operator[], which fails the comparison.
    EXPECT_EQ(_peerVerdict[graph.name], graph.name + " OK");
}

// The graph name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, MonoInterop, ::testing::ValuesIn(SerialGraphs::AllGraphs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
