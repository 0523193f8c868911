/*
 * Covers the small platform helpers one after another: hashes, CSV and TSV reading, file names and
 * folder listing, lists in the key-value store, the blur decision, mail links, commands and child
 * processes. The tests are independent, but several go through process-wide state such as the
 * default store, the graphics device and the URL opener, which they set before use and clear or
 * replace afterwards. Where a helper reports a problem only in the log, a LogCapture makes that
 * visible.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Process.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Url.h"
#include "engine/store/KeyValueStore.h"
#include "platform/CommandUtil.h"
#include "platform/CsvUtil.h"
#include "platform/EmailUtil.h"
#include "platform/FileUtil.h"
#include "platform/HashUtil.h"
#include "platform/KeyValueUtil.h"
#include "platform/SystemInfoUtil.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;
using engine::LogSeverity;
using Rows = std::vector<std::vector<std::string>>;

namespace {

TEST(HashUtil, MatchesPublishedVectors) {
    struct Case {
        std::string text;
        const char* sha1;
        const char* md5;
    };
    // The digests are upper-case hex. The 56-letter text needs a second 64-byte block, since the
    // end mark and the 8-byte length bring it to 65 bytes. A million letters fill 15625 blocks
    // exactly, so the padding takes a block of its own.
    const Case cases[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D", "900150983CD24FB0D6963F7D28E17F72"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1",
         "8215EF0796A20BCAAAE116D3876C664A"},
        {"The quick brown fox jumps over the lazy dog", "2FD4E1C67A2D28FCED849EE1BB76E7391B93EB12",
         "9E107D9D372BB6826BD81D3542A419D6"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", "7707D6AE4E027C70EEA2A935C2296F21"},
    };
    for (const Case& c : cases) {
        // The message shows at most 20 characters, which keeps the million letters out of it.
        EXPECT_EQ(HashUtil::GetSHA1Hash(c.text), c.sha1) << c.text.substr(0, 20);
        EXPECT_EQ(HashUtil::GetMD5Hash(c.text), c.md5) << c.text.substr(0, 20);
    }
    testsupport::LogCapture log;
    // The cast selects the overload for C strings. A null pointer gives an empty text and an error
    // line instead of a digest.
    EXPECT_EQ(HashUtil::GetSHA1Hash(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(HashUtil::GetMD5Hash(static_cast<const char*>(nullptr)), "");
    const auto errors = log.Texts(LogSeverity::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("[HashUtil] [GetSHA1Hash] "));
    EXPECT_TRUE(errors[1].starts_with("[HashUtil] [GetMD5Hash] "));
}

TEST(CsvUtil, FieldsFollowTheQuotedFieldRules) {
    struct Case {
        const char* text;
        Rows rows;
    };
    // Each row ends in an extra empty field, whether or not the line ends in a comma. Spaces
    // before a field are dropped, but those after an unquoted one stay. Doubled quotes inside a
    // quoted field are kept doubled.
    const Case cases[] = {
        {"a,b", {{"a", "b", ""}}},
        {"a,\"x, y\"", {{"a", "x, y", ""}}},
        {"\"say \"\"hi\"\"\",b", {{"say \"\"hi\"\"", "b", ""}}},
        {"a,b,", {{"a", "b", ""}}},
        {"  a  ,  \"q\"  ,c", {{"a  ", "q", "c", ""}}},
        {"\"open,b", {{"\"open", "b", ""}}},  // an unclosed quote is plain text
        {"x\r\n\r\n,,\ny", {{"x", ""}, {"y", ""}}},  // empty lines and rows of empty fields dropped
        {",a", {{"", "a", ""}}},
    };
    for (const Case& c : cases) {
        auto rows = CsvUtil::LoadCsv(c.text);
        ASSERT_TRUE(rows) << c.text;
        EXPECT_EQ(*rows, c.rows) << c.text;
    }
    // When no row is left the result is empty as an optional, not a list without rows.
    EXPECT_FALSE(CsvUtil::LoadCsv("\n\r\n"));
    EXPECT_FALSE(TsvUtil::LoadTsv(""));
    // Tab-separated rows get no extra field: the last empty one here comes from the tab after c.
    EXPECT_EQ(*TsvUtil::LoadTsv("a\t\tb\r\n\tc\t\n"), (Rows{{"a", "", "b"}, {"", "c", ""}}));
}

TEST(CsvUtil, Row2ColumnDropsTheTrailingEmptyColumnOnly) {
    // LoadCsv yields three fields per row here, the last one empty; that column is dropped, so two
    // remain.
    EXPECT_EQ(CsvUtil::Row2Column(*CsvUtil::LoadCsv("a,b\nc,d\n")), (Rows{{"a", "c"}, {"b", "d"}}));
    EXPECT_EQ(CsvUtil::Row2Column({{"a", "b"}, {"c", "d"}}), (Rows{{"a", "c"}, {"b", "d"}}));
    // The second row is too short only for the dropped column, so it does no harm.
    EXPECT_EQ(CsvUtil::Row2Column({{"a", ""}, {"c"}}), (Rows{{"a", "c"}}));
    testsupport::LogCapture log;
    EXPECT_TRUE(CsvUtil::Row2Column({{"a", "b", "c"}, {"d"}}).empty());  // a short row: empty, not a crash
    EXPECT_EQ(log.Texts(LogSeverity::Warning).size(), 1u);
}

TEST(FileUtil, NamesOfPaths) {
    struct Case {
        const char* path;
        const char* shortName;
        const char* noSuffix;
        const char* suffix;
    };
    // The suffix is whatever follows the last point of the whole path, even across a slash:
    // a/b.c/name gives c/name. A point or slash at the very start does not split, so .hidden has
    // no suffix, but ui/.hidden has one, because its point is not the first character of the path.
    const Case cases[] = {
        {"icon.png", "icon.png", "icon", "png"},
        {"readme", "readme", "readme", ""},
        {"ui/icon.png", "icon.png", "icon", "png"},
        {"a/b.c/name", "name", "name", "c/name"},
        {"/root", "/root", "/root", ""},
        {".hidden", ".hidden", ".hidden", ""},
        {"ui/.hidden", ".hidden", ".hidden", "hidden"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtil::GetShortName(c.path), c.shortName) << c.path;
        EXPECT_EQ(FileUtil::GetShortNameNoSuffix(c.path), c.noSuffix) << c.path;
        EXPECT_EQ(FileUtil::GetSuffix(c.path), c.suffix) << c.path;
    }
}

TEST(FileUtil, GetFilesStaysInsideTheFolder) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(::testing::TempDir()) / "fileutil_test";
    // Removes what an interrupted run may have left; creating a link that already exists would
    // throw.
    fs::remove_all(base);
    fs::create_directories(base / "root/sub/deeper");
    fs::create_directories(base / "outside");
    auto touch = [](const fs::path& p) { std::ofstream(p) << "x"; };
    touch(base / "root/a.txt");
    touch(base / "root/sub/b.txt");
    touch(base / "root/sub/deeper/c.txt");
    touch(base / "outside/secret.txt");
    fs::create_symlink(base / "outside/secret.txt", base / "root/link-out.txt");
    fs::create_directory_symlink(base / "outside", base / "root/dir-out");
    // This link ends inside the root, so the deep listing keeps it under its own path and name.
    fs::create_symlink(base / "root/a.txt", base / "root/sub/link-in.txt");
    // Points back into the root. If it were followed, b.txt would turn up a second time under
    // loop, which the expected map excludes.
    fs::create_directory_symlink(base / "root/sub", base / "root/loop");

    const std::string root = (base / "root").string();
    testsupport::LogCapture log;
    std::map<std::string, std::string> flat, deep;
    FileUtil::GetFiles(root, flat);
    FileUtil::GetFiles(root, deep, true);
    // Without the third argument subfolders are not entered, and the link that leads out is left
    // off.
    EXPECT_EQ(flat, (std::map<std::string, std::string>{{root + "/a.txt", "a.txt"}}));
    EXPECT_EQ(deep, (std::map<std::string, std::string>{{root + "/a.txt", "a.txt"},
                                                        {root + "/sub/b.txt", "b.txt"},
                                                        {root + "/sub/link-in.txt", "link-in.txt"},
                                                        {root + "/sub/deeper/c.txt", "c.txt"}}));
    for (const auto& [path, name] : deep) EXPECT_EQ(path.find("secret"), std::string::npos);
    EXPECT_GE(log.Texts(LogSeverity::Warning).size(), 2u);  // the two links out, named

    std::map<std::string, std::string> none;
    // A missing folder leaves the map as it was and does not throw.
    FileUtil::GetFiles((base / "missing").string(), none, true);
    EXPECT_TRUE(none.empty());
    fs::remove_all(base);
}

TEST(KeyValueUtil, ListsAndLongs) {
    engine::KeyValueStore::Default().DeleteAll();
    testsupport::LogCapture log;
    // The empty entry in the middle must survive being joined and split again.
    KeyValueUtil::SetStrings("names", std::vector<std::string>{"a", "", "c"});
    EXPECT_EQ(KeyValueUtil::GetStrings("names"), (std::vector<std::string>{"a", "", "c"}));
    KeyValueUtil::SetStrings("ints", std::vector<int>{4, 5}, ";");
    EXPECT_EQ(KeyValueUtil::GetInts("ints", ";"), (std::vector<int>{4, 5}));
    // Written directly to the store to get entries that SetStrings would not produce from ints.
    // The space before 2 is accepted, and x is skipped with one error while the entries after it
    // are still read.
    engine::KeyValueStore::Default().SetString("mixed", "1, 2,x,3");
    EXPECT_EQ(KeyValueUtil::GetInts("mixed"), (std::vector<int>{1, 2, 3}));
    const auto errors = log.Texts(LogSeverity::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("[KeyValueUtil] x can not parse to int, error:"));
    EXPECT_TRUE(KeyValueUtil::GetStrings("missing").empty());
    EXPECT_TRUE(KeyValueUtil::GetInts("missing").empty());
    // This is -(2^53 + 1), which a double cannot hold, so a store that went through floating point
    // would give back a different number.
    KeyValueUtil::SetLong("big", -9007199254740993LL);
    EXPECT_EQ(KeyValueUtil::GetLong("big"), -9007199254740993LL);
    EXPECT_EQ(KeyValueUtil::GetLong("missing"), 0);
    engine::KeyValueStore::Default().DeleteAll();
}

TEST(SystemInfoUtil, BlurFollowsTheChip) {
    struct Case {
        const char* name;
        int memory;
        bool blur;
    };
    // A model number in the name decides by itself: 306 fails even with 4096 of memory, while 500
    // and 540 pass with none. The named devices without a model number pass with 1024 and 2048,
    // and an empty name fails whatever the memory.
    const Case cases[] = {
        {"Adreno (TM) 540", 0, true},  {"Adreno (TM) 306", 4096, false}, {"Adreno (TM) 500", 0, true},
        {"Adreno (TM)", 2048, true},   {"llvmpipe (LLVM 15.0.6, 256 bits)", 0, false},
        {"Some GPU", 1024, true},      {"", 8192, false},
    };
    testsupport::LogCapture log;
    for (const Case& c : cases) {
        engine::SystemInfo::SetGraphicsDevice(c.name, c.memory);
        EXPECT_EQ(SystemInfoUtil::IsGpuSupportBlur(), c.blur) << c.name;
    }
    // Replaces the last case's device, as the setting outlives this test.
    engine::SystemInfo::SetGraphicsDevice({}, 0);
    EXPECT_EQ(log.Texts(LogSeverity::Plain).front(), "[SystemInfoUtil] graphicsDeviceName:Adreno (TM) 540");
}

TEST(EmailUtil, OpensAnEscapedMailLink) {
    std::string opened;
    // The opener holds a reference to a local variable, so it must be removed again before the
    // test returns.
    engine::Url::SetOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    EmailUtil::Send("dev@example.org", "Bug report", "line 1\nline 2 100%");
    engine::Url::SetOpener(nullptr);
    // The line break is sent as an escaped </br> tag, spaces become %20 and the lone percent sign
    // becomes %25. The address is left as it is.
    EXPECT_EQ(opened, "mailto:dev@example.org?subject=Bug%20report&body=line%201%3C/br%3Eline%202%20100%25");
    // A percent sign followed by two hex digits counts as escaped already and stays, while the two
    // bytes of the accented letter are escaped one by one.
    EXPECT_EQ(EmailUtil::MailLink("a@b", "", "%41\xc3\xa9"), "mailto:a@b?subject=&body=%41%C3%A9");
}

TEST(CommandUtil, NothingRunsOnThisPlatform) {
    EXPECT_FALSE(CommandUtil::ExecuteCommand("echo \"hi\""));
}

TEST(Process, CapturesBothStreamsAndTheExitCode) {
    // The shell writes to both streams without line ends and leaves with 3, so a mixed-up stream
    // or a lost code would show.
    auto result = engine::RunProcess("/bin/sh", {"-c", "printf out; printf err >&2; exit 3"});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 3);
    EXPECT_EQ(result->output, "out");
    EXPECT_EQ(result->error, "err");
    // A program that cannot be started gives no result at all, which keeps it apart from one that
    // ran and failed.
    EXPECT_FALSE(engine::RunProcess("/no/such/program", {}));
}

}  // namespace
