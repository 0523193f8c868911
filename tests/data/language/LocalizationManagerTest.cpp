/*
 * Checks how LocalizationManager turns a language file into a table of numbered texts and hands
 * them out. Read splits the text into lines at CR LF and into key and text at the byte 0x02; Get
 * looks a key up and replaces the escape sequences. Both work on one shared instance, so the
 * fixture empties its table before and after each test. Faults in the data are followed through
 * exceptions, log lines and the recorded content faults.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/config/ErrorLines.h"
#include "data/language/LocalizationManager.h"
#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace {

// Holds a reference to the shared instance, not a table of its own, so clearing stringDict is what
// separates the tests.
class Localization : public ::testing::Test {
protected:
    void SetUp() override { table.stringDict.clear(); }
    void TearDown() override { table.stringDict.clear(); }
    LocalizationManager& table = LocalizationManager::Instance();
};

// One file text, the key to ask for and the text expected. The name becomes part of the test's
// name, so it must be unique and free of spaces.
struct ReadCase {
    const char* name;
    std::string file;
    int key;
    std::string expected;
};

class LocalizationRead : public Localization, public ::testing::WithParamInterface<ReadCase> {};

}  // namespace

TEST_P(LocalizationRead, HandsOutTheText) {
    const ReadCase& c = GetParam();
    table.Read(c.file);
    // Collecting starts after Read, so the check below covers the lookup only.
    ErrorLines errors;
    EXPECT_EQ(table.Get(c.key), c.expected);
    EXPECT_TRUE(errors.lines.empty());
}

// Literals are split where the text after \x02 begins with a hex digit, such as "a", which would
// otherwise join the escape. The cases also fix the limits of the format: a lone line feed does
// not end a line, text after a second 0x02 is dropped, and a key may carry a sign and surrounding
// spaces. An escaped t becomes the ideographic space U+3000, not a tab.
INSTANTIATE_TEST_SUITE_P(
    Table, LocalizationRead,
    ::testing::Values(
        ReadCase{"Plain", "12\x02Not enough gold\r\n", 12, "Not enough gold"},
        ReadCase{"LineBreak", "3\x02one\\ntwo\r\n", 3, "one\ntwo"},
        ReadCase{"IdeographicSpace", "3\x02one\\ttwo\r\n", 3, "one\xE3\x80\x80two"},
        ReadCase{"BothSequencesRepeated", "3\x02\\t\\n\\t\\n\r\n", 3, "\xE3\x80\x80\n\xE3\x80\x80\n"},
        ReadCase{"EmptyLineBetween", "1\x02" "a\r\n\r\n2\x02" "b\r\n", 2, "b"},
        ReadCase{"NoFinalSeparator", "1\x02" "a\r\n2\x02" "b", 2, "b"},
        ReadCase{"SecondFieldEndsAtSecondSeparator", "5\x02shown\x02ignored\r\n", 5, "shown"},
        ReadCase{"EmptyText", "5\x02\r\n", 5, ""},
        ReadCase{"BareLineFeedStaysInText", "5\x02" "a\nb\r\n", 5, "a\nb"},
        ReadCase{"SignedAndPaddedKey", " -7 \x02neg\r\n", -7, "neg"},
        ReadCase{"InvalidUtf8Replaced", "5\x02" "a\xFF" "b\r\n", 5, "a\xEF\xBF\xBD" "b"},
        ReadCase{"MultibyteKept", "5\x02\xE9\x87\x91\xE5\xB8\x81\r\n", 5, "\xE9\x87\x91\xE5\xB8\x81"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Localization, ReplacementHappensOnHandOutNotOnRead) {
    table.Read("1\x02" "a\\nb\r\n");
    // The table keeps the backslash and the n as two characters; Get converts a copy, so the
    // stored entry is the same after the call.
    EXPECT_EQ(table.stringDict.at(1), "a\\nb");
    EXPECT_EQ(table.Get(1), "a\nb");
    EXPECT_EQ(table.stringDict.at(1), "a\\nb");
}

TEST_F(Localization, MissingKeyLogsAndGivesEmptyText) {
    table.Read("1\x02" "a\r\n");
    ErrorLines errors;
    EXPECT_EQ(table.Get(99), "");
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "Key not exits:99");
    // Negative keys are legal in a file, so -4 is reported as a missing key like 99 and not as a
    // bad argument.
    EXPECT_EQ(table.Get(-4), "");
    EXPECT_EQ(errors.lines.back(), "Key not exits:-4");
}

TEST_F(Localization, ReadReplacesTheWholeTable) {
    table.Read("1\x02" "a\r\n2\x02" "b\r\n");
    table.Read("3\x02" "c\r\n");
    EXPECT_EQ(table.stringDict.size(), 1u);
    EXPECT_EQ(table.stringDict.count(1), 0u);
}

// Read throws at the first bad line and does not roll back: entries from the lines before it stay,
// and the lines after it are not read.
TEST_F(Localization, MalformedLineStopsTheLoadThere) {
    struct Bad {
        const char* line;
        const char* why;
    };
    // 99999999999 consists of digits but does not fit in 32 bits, so it gets the same message as
    // "x1". The last case repeats key 1 from the first line of the file.
    const Bad cases[] = {{"no separator here", "no field separator"},
                         {"x1\x02text", "not an integer"},
                         {"99999999999\x02text", "not an integer"},
                         {"1\x02" "again", "occurs twice"}};
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.why);
        const std::string file = std::string("1\x02" "first\r\n") + bad.line + "\r\n4\x02" "after\r\n";
        try {
            table.Read(file);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad.why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
        EXPECT_EQ(table.stringDict.count(1), 1u);
        EXPECT_EQ(table.stringDict.count(4), 0u);
    }
}

// Regression: damaged bytes were replaced without a word. One warning names the file and the
// first damaged line, however many there are.
TEST_F(Localization, InvalidUtf8GivesOneWarningNamingFileAndLine) {
    // ErrorLines keeps errors only, so this test needs a listener of its own for warnings.
    std::vector<std::string> warnings;
    engine::EngineLog::SetEchoToStderr(false);
    int handle = engine::EngineLog::AddListener([&](std::string_view m, engine::LogSeverity s) {
        if (s == engine::LogSeverity::Warning) warnings.emplace_back(m);
    });
    table.Read("1\x02" "fine\r\n2\x02" "bad\xC3\r\n3\x02\xFF\r\n", "Language/English");
    // The listener refers to the local warnings vector, so it must be removed before the test
    // returns.
    engine::EngineLog::RemoveListener(handle);
    engine::EngineLog::SetEchoToStderr(true);
    EXPECT_EQ(table.Get(2), "bad\xEF\xBF\xBD");
    EXPECT_EQ(table.Get(3), "\xEF\xBF\xBD");
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "[LocalizationManager] Language/English: line 2: invalid UTF-8, shown as U+FFFD (and 1 more lines)"});
}

TEST_F(Localization, MalformedLineOfANamedFileIsAContentFault) {
    engine::ContentFaults::Clear();
    EXPECT_THROW(table.Read("1\x02" "a\r\n\r\nbroken\r\n", "Language/English"), std::runtime_error);
    ASSERT_TRUE(engine::ContentFaults::First().has_value());
    EXPECT_EQ(*engine::ContentFaults::First(), "Language/English: line 3: no field separator");
    engine::ContentFaults::Clear();
}

// The shipped English file: the two message keys the upgrades need, in the exact file format.
TEST_F(Localization, EnglishContentLoadsThroughInitLanguage) {
    engine::World world;
    world.GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    ErrorLines errors;
    // The table was emptied in SetUp, so the entries checked below come from this call.
    table.InitLanguage();
    EXPECT_EQ(LocalizationManager::language, engine::SystemLanguage::English);
    EXPECT_FALSE(table.Get(2).empty());
    EXPECT_FALSE(table.Get(12).empty());
    EXPECT_GE(table.stringDict.size(), 20u);
    EXPECT_TRUE(errors.lines.empty());

    std::ifstream in(std::string(SIEGEWORKS_SOURCE_DIR) + "/content/Language/English.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    // Guards the substr calls below, which need a file of at least two bytes to find its ending.
    ASSERT_GE(file.size(), 3u);
    EXPECT_NE(file.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    for (size_t at = file.find('\n'); at != std::string::npos; at = file.find('\n', at + 1))
        EXPECT_EQ(file[at - 1], '\r') << "bare line feed at byte " << at;
}

TEST_F(Localization, MissingLanguageFileLogsAndKeepsTheTable) {
    engine::World world;
    // The scratch directory stands in for content without a language file.
    world.GetResources().SetRoot(::testing::TempDir());
    table.Read("1\x02" "kept\r\n");
    ErrorLines errors;
    engine::ContentFaults::Clear();
    // Unlike a malformed line, an absent file does not throw: it is logged and recorded as a
    // fault, and the entries read before stay usable.
    table.LoadLanguageConfig();
    EXPECT_TRUE(errors.Has("Language/English"));
    EXPECT_EQ(table.Get(1), "kept");
    EXPECT_EQ(engine::ContentFaults::First().value_or(""), "Language/English: the language file is missing");
    engine::ContentFaults::Clear();
}
