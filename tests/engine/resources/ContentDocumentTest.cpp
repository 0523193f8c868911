#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentDocument.h"
#include "engine/resources/ContentJson.h"

// This test program counts its heap allocations: a warm parse must make none of its own.
#include "engine/core/CountingAllocator.h"

namespace {

engine::LoadContext Context() {
    engine::LoadContext ctx;
    ctx.file = "Proto/Doc";
    return ctx;
}

// Texts parsed one after another into one document: each result must be what a parse into a new
// value gives, whatever the texts before left in the document's storage.
struct Sequence {
    const char* name;
    std::vector<std::string> texts;
};

class ContentDocumentSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(ContentDocumentSequence, EachParseEqualsAParseIntoANewValue) {
    engine::ContentDocument document;
    const engine::LoadContext ctx = Context();
    for (const std::string& text : GetParam().texts) {
        const nlohmann::json& parsed = document.Parse(text, ctx);
        EXPECT_EQ(parsed, nlohmann::json::parse(text)) << text << "\ngave " << parsed.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ContentDocumentSequence,
    ::testing::Values(
        Sequence{"SameShapeOtherValues",
                 {R"({"name": "A", "position": [1, 2.5, -3], "on": true, "tag": null})",
                  R"({"name": "a longer name than a short text", "position": [4, 5, 6], "on": false, "tag": "x"})"}},
        Sequence{"KeysLostThenGained",
                 {R"({"a": 1, "b": {"c": [1, 2]}, "d": "text"})", R"({"b": 2})",
                  R"({"e": {"f": "g"}, "a": [true], "z": "last"})"}},
        Sequence{"ListsShrinkThenGrow",
                 {R"([[1, 2, 3], {"k": "v"}, "s", 4])", R"([[9]])", R"([[1, 2, 3, 4, 5], {"k": "w"}, "t", 5, 6, [7]])"}},
        Sequence{"KindsChange",
                 {R"({"v": {"x": 1}, "w": [1, 2], "s": "text", "n": 3})",
                  R"({"v": "now text", "w": {"now": "object"}, "s": [1], "n": {"deep": [{"er": null}]}})",
                  R"({"v": 1, "w": -2, "s": 1.5, "n": false})"}},
        Sequence{"TopLevelKinds", {R"({"a": [1]})", R"("text")", R"([{"a": 1}])", "42", R"({})", "[]", "null"}},
        Sequence{"DuplicateKeysKeepTheLast", {R"({"a": 1, "b": 2})", R"({"a": 1, "a": {"x": 2}, "b": 3})"}},
        Sequence{"NumbersOfEveryKind",
                 {R"([0, -1, 18446744073709551615, -9223372036854775808, 1e300, 0.1])", R"([-5, 5, 5.5])"}},
        Sequence{"EscapesAndUnicode",
                 {R"({"t": "a\"b\\c\n\u00e9\ud83d\ude00", "k\u00e9y": 1})", R"({"t": "", "k\u00e9y": "\t"})"}}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// A broken text fails as ParseContentJson fails it (the file, the line and the column), and the
// document still parses the next text right.
TEST(ContentDocument, AFaultIsNamedAsBeforeAndTheNextParseIsWhole) {
    engine::ContentDocument document;
    const engine::LoadContext ctx = Context();
    document.Parse(R"({"a": [1, 2, {"b": "c"}], "d": 4})", ctx);
    const std::string broken = "{\"a\": [1, 2,\n {\"b\" \"c\"}]}";
    std::string expected, got;
    try {
        engine::ParseContentJson(broken, ctx);
    } catch (const engine::ContentError& e) {
        expected = e.what();
    }
    try {
        document.Parse(broken, ctx);
    } catch (const engine::ContentError& e) {
        got = e.what();
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(got, expected);
    const std::string good = R"({"a": [5], "e": "f"})";
    EXPECT_EQ(document.Parse(good, ctx), nlohmann::json::parse(good));
}

// A building's file: objects with a name, a transform and components, in a long list. The
// fragments' count, names and numbers change from file to file; their shape does not.
std::string Building(int fragments, int seed) {
    std::string text = R"({"name": "Building)" + std::to_string(seed) + R"(", "children": [)";
    for (int i = 0; i < fragments; ++i) {
        if (i) text += ",";
        text += R"({"name": "fragment_)" + std::to_string(i * seed) + R"(", "transform": {"position": [)" +
                std::to_string(i * 0.25 + seed) + R"(, 1.5, -2], "scale": [0.5, 0.5, 0.01]}, "components": [)" +
                R"({"type": "MeshRenderer", "mesh": "Box", "color": "#BBC5CF", "material": {"texture": "Texture/Wall/Stone)" +
                std::to_string(seed) + R"("}}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";
    }
    return text + "]}";
}

TEST(ContentDocument, AWarmParseAllocatesOnlyTheParsersFewBuffersWhateverTheFileSize) {
    engine::ContentDocument document;
    const engine::LoadContext ctx = Context();
    // Warmed by a large file and a small one: from then on a file of any size up to the largest
    // reuses what they left.
    document.Parse(Building(400, 1), ctx);
    document.Parse(Building(5, 4), ctx);
    long long small = 0, large = 0;
    {
        const std::string text = Building(3, 2);
        const long long before = CountedAllocations();
        document.Parse(text, ctx);
        small = CountedAllocations() - before;
    }
    {
        const std::string text = Building(390, 3);
        const long long before = CountedAllocations();
        const nlohmann::json& parsed = document.Parse(text, ctx);
        large = CountedAllocations() - before;
        EXPECT_EQ(parsed, nlohmann::json::parse(text));
    }
    // What is left is the parser's own (its token text and its nesting record), made afresh on
    // every parse and the same for any size; a parse into a new value makes thousands here.
    EXPECT_LE(small, 8);
    EXPECT_EQ(large, small);
}

}  // namespace
