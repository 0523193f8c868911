// The bundle archive layout: a round trip, and every damaged form refused with a reason.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/BundleArchive.h"

using engine::BundleArchive;

namespace {

// The explicit length of 4 on Bin.bytes keeps its leading NUL, since a std::string built from the
// bare literal would stop there and be empty. Together with the zero-length file this covers both
// contents a text-minded reader could lose. Each call builds a new archive, so a test may damage
// its copy freely.
BundleArchive Sample() {
    BundleArchive a;
    a.name = "ui";
    a.dependencies = {"common", "fonts"};
    a.files = {{"Text/Title.txt", "Siegeworks"}, {"Data/Empty.bytes", ""}, {"Data/Bin.bytes", std::string("\0\1\2\xff", 4)}};
    return a;
}

TEST(BundleArchive, RoundTrips) {
    std::string error;
    auto back = BundleArchive::Read(Sample().Write(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "ui");
    EXPECT_EQ(back->dependencies, Sample().dependencies);
    EXPECT_EQ(back->files, Sample().files);
}

TEST(BundleArchive, EveryCutShortArchiveIsRefused) {
    std::string bytes = Sample().Write();
    // Starts at 0 and stops one short of the full size, so empty input is tried too, and the one
    // length that must load is left out.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        EXPECT_FALSE(BundleArchive::Read(std::string_view(bytes).substr(0, n), error)) << n;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(BundleArchive::Read(bytes + "x", error)) << "bytes left over";
}

struct Damage {
    const char* name;
    // A plain function pointer is enough because the table's lambdas capture nothing. The damage
    // goes in before Write, so the bytes stay well formed and only the file names can cause the
    // refusal.
    BundleArchive (*make)();
    const char* reason;
};

class BundleArchiveDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(BundleArchiveDamage, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(BundleArchive::Read(GetParam().make().Write(), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The trailing lambda turns Damage::name into the test's name, so each name must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, BundleArchiveDamage, ::testing::Values(
    Damage{"ParentPath", [] { auto a = Sample(); a.files[0].first = "../Outside.txt"; return a; }, "unsafe"},
    Damage{"AbsolutePath", [] { auto a = Sample(); a.files[0].first = "/etc/passwd"; return a; }, "unsafe"},
    Damage{"Backslash", [] { auto a = Sample(); a.files[0].first = "a\\b.txt"; return a; }, "unsafe"},
    Damage{"SameNameTwice", [] { auto a = Sample(); a.files[1].first = a.files[0].first; return a; }, "second file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BundleArchive, WrongMagicOrVersionIsRefused) {
    std::string bytes = Sample().Write();
    std::string error;
    std::string magic = bytes;
    magic[0] = 'X';
    EXPECT_FALSE(BundleArchive::Read(magic, error));
    EXPECT_NE(error.find("not an asset bundle"), std::string::npos);
    std::string version = bytes;
    version[4] = 2;
    EXPECT_FALSE(BundleArchive::Read(version, error));
    EXPECT_NE(error.find("version 2"), std::string::npos);
}

TEST(BundleArchive, AFileSizeRunningPastTheEndIsRefused) {
    std::string bytes = Sample().Write();
    // The size field of the last file sits 8 bytes before the table's end.
    uint32_t table = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
    // Bin.bytes really holds 4 bytes and its contents come last, so a claimed size of 100 has
    // nothing behind it to read into.
    bytes[12 + table - 8] = 100;
    std::string error;
    EXPECT_FALSE(BundleArchive::Read(bytes, error));
    EXPECT_NE(error.find("run past the end"), std::string::npos) << error;
}

}  // namespace
