// The reader meets data from other builds and from damaged saves: it must read what is well
// formed and answer everything else with FormatError, never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "NrbfBuilder.h"
#include "SerialGraphs.h"

namespace {

using BaseFramework::FormatError;
using BaseFramework::SerializeUtil;
using namespace SerialGraphs;
using B = NrbfBuilder;

const std::string LIBRARY = BaseFramework::Nrbf::LibraryAssemblyName();

// A generic list carries its element's type and assembly inside its own name, so a list from
// another library differs in the class name too.
std::string ListOf(const std::string& element, const std::string& library = LIBRARY) {
    return "System.Collections.Generic.List`1[[" + element + ", " + library + "]]";
}

// The order here is the order in which NumBean writes the values.
const std::vector<B::Member> NUM_BEAN = {B::Int32("ID"), B::String("Price"), B::Int32("NumVal")};

/// A list of AtkNumBean (object 1) whose items (object 3) hold the given element records.
B NumBeanList(std::int32_t size, std::int32_t length, const std::function<void(B&)>& elements,
              B::RecordType arrayKind = B::RecordType::BinaryArray) {
    B b;
    b.Start();
    // Library 0 selects the system form, because the list is a class of the platform, not of the
    // game's library.
    b.ClassRecord(1, ListOf("AtkNumBean"), {B::Class("_items", "AtkNumBean[]"), B::Int32("_size"), B::Int32("_version")}, 0);
    // Values of the three members: the array as a reference to object 3, which follows, then the
    // size, and the same number again as the version.
    b.Reference(3).I32(size).I32(size);
    if (arrayKind == B::RecordType::BinaryArray) {
        // After the id come the array kind (0, a plain array), the rank 1, the length, and the
        // element type with its name and library.
        b.Record(arrayKind).I32(3).U8(0).I32(1).I32(length).U8(static_cast<int>(B::BinaryType::Class)).Text("AtkNumBean").I32(2);
    } else {
        b.Record(arrayKind).I32(3).I32(length);
    }
    // The callback writes the elements and whatever follows them. No end record is added here, so
    // a stream meant to be complete must call End itself.
    elements(b);
    return b;
}

// Writes a whole row with its class description and its price inline. The id serves as object id
// and as ID, and NumVal is ten times it: id 4 with price "100" reads as {4, "100", 40}. To
// describe the class only once, later rows use ClassWithId instead.
B& NumBean(B& b, std::int32_t id, std::int32_t priceId, const char* price) {
    b.ClassRecord(id, "AtkNumBean", NUM_BEAN).I32(id).String(priceId, price).I32(id * 10);
    return b;
}

// Only FormatError is turned into text. Any other exception passes through and fails the test,
// which is intended: the reader may answer bad data with FormatError alone.
std::string FailureOf(const std::vector<std::uint8_t>& bytes, const std::function<void(std::span<const std::uint8_t>)>& read) {
    try {
        read(bytes);
    } catch (const FormatError& e) {
        return e.what();
    }
    return "no error";
}

// The sample graphs cost about one reader step for every four bytes they hold; four steps a
// byte is far above that. A refused graph must not cost more: a loop or an allocation sized
// by a count the bytes claim would.
constexpr std::uint64_t MAX_STEPS_PER_BYTE = 4;

TEST(NrbfReader, SampleGraphsCostFewStepsForTheirSize) {
    for (const auto& graph : AllGraphs()) {
        auto bytes = graph.write();
        ASSERT_EQ(graph.check(bytes), "") << graph.name;
        // Taken right after the check, whose one read was the last on this thread; another read in
        // between would replace the count.
        std::uint64_t steps = BaseFramework::Nrbf::NrbfReader::ForThisThread().Steps();
        EXPECT_LE(steps, MAX_STEPS_PER_BYTE * bytes.size()) << graph.name;
    }
}

TEST(NrbfReader, EveryTruncationIsAFormatError) {
    for (const auto& graph : AllGraphs()) {
        auto bytes = graph.write();
        // Starts at one byte and stops one short of the whole, so the last cut loses just the end
        // record, and even that must be refused.
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            std::string result = graph.check(cut);
            // The check puts "read failed: " before the exception's text, so this prefix accepts
            // only errors worded by the graph reader, not, say, a failed allocation.
            ASSERT_EQ(result.rfind("read failed: binary graph:", 0), 0u) << graph.name << " cut to " << length << ": " << result;
        }
    }
}

TEST(NrbfReader, CorruptBytesReadOrFailCleanly) {
    // Under the sanitizers this walks every byte of every sample through every way of reading it.
    for (const auto& graph : AllGraphs()) {
        auto bytes = graph.write();
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            // The masks flip all bits, the top bit, the lowest bit, and all but the top: 0x02
            // becomes 0xFD, 0x82, 0x03 and 0x7D. Together they push counts and ids to large,
            // negative and neighbouring values.
            for (std::uint8_t mask : {0xFF, 0x80, 0x01, 0x7F}) {
                // A fresh copy each time, so exactly one byte is damaged.
                auto damaged = bytes;
                damaged[at] ^= mask;
                std::string result = graph.check(damaged);
                // Damage may go unnoticed: a changed digit in a text is still a valid record. Even
                // an empty result can be right, since flipping the sign of a zero float gives
                // -0.0, which compares equal to 0. Any other exception text is not accepted.
                bool clean = result.empty() || result.rfind("read failed: binary graph:", 0) == 0 ||
                             result == "the fields read differ from the sample" || result == "written back, the bytes differ";
                ASSERT_TRUE(clean) << graph.name << " byte " << at << " ^ " << int(mask) << ": " << result;
            }
        }
    }
}

// The stream is built by a function, so the large ones are made only when their test runs.
struct BadCase {
    const char* name;
    std::function<B()> build;
    const char* message;  // part of the error
};

class NrbfRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(NrbfRejects, WithAClearMessage) {
    const BadCase& c = GetParam();
    auto bytes = c.build().bytes;
    std::uint64_t steps = 0;
    // Keeps the highest step count of the reads, because a case may be read twice, as a list and
    // as a class.
    auto failureOf = [&](const std::function<void(std::span<const std::uint8_t>)>& read) {
        std::string message = FailureOf(bytes, read);
        steps = std::max(steps, BaseFramework::Nrbf::NrbfReader::ForThisThread().Steps());
        return message;
    };
    std::string message = failureOf([](auto data) { SerializeUtil::Deserialize<std::vector<AtkNumBean>>(data); });
    // A case that holds a class fails the list read with some other message, so a wrong message is
    // not yet a failure; the second read decides.
    if (message == "no error" || message.find(c.message) == std::string::npos) {
        // Some cases are not lists: try them as the class they hold.
        message = failureOf([](auto data) { SerializeUtil::Deserialize<BuildingSerialData>(data); });
    }
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // Refused at the cost of what was sent, whatever sizes and counts the bytes claim.
    EXPECT_LE(steps, MAX_STEPS_PER_BYTE * bytes.size()) << bytes.size() << " bytes";
}

// The one-line cases each break one rule. SizeBeyondItems claims five rows in an array of four,
// filled by a null run (record 13 with a one-byte count). RowsBeyondTheData claims two elements,
// but one reference of five bytes is all that follows. MissingRow refers to object 4 and ends
// without defining it.
INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfRejects,
    ::testing::Values(
        BadCase{"NoHeader", [] { return B().U8(5).I32(1); }, "no serialization header"},
        BadCase{"WrongVersion", [] { return B().U8(0).I32(1).I32(-1).I32(2).I32(0); }, "format version 2.0"},
        BadCase{"HugeString",
                [] {
                    B b;
                    b.Start().Record(B::RecordType::ClassWithMembersAndTypes).I32(1);
                    // A length in groups of seven bits: four full groups give 28 one bits and the
                    // last byte adds three more, 31 in all, or 2147483647. No text follows.
                    return b.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07);
                },
                "string of 2147483647 bytes"},
        BadCase{"HugeMemberCount",
                [] {
                    B b;
                    // The count stands where the member names should begin, and no name follows
                    // it.
                    b.Start().Record(B::RecordType::ClassWithMembersAndTypes).I32(1).Text("BuildingSerialData").I32(0x7FFFFFFF);
                    return b;
                },
                "declares 2147483647 members"},
        BadCase{"HugeListSize",
                [] { return NumBeanList(0x7FFFFFFF, 0x7FFFFFFF, [](B& b) { b.Record(B::RecordType::ObjectNullMultiple).I32(0x7FFFFFFF); }); },
                "an array of 2147483647 elements"},
        BadCase{"SizeBeyondItems", [] { return NumBeanList(5, 4, [](B& b) { b.U8(13).U8(4); }); }, "exceeds its array of 4"},
        BadCase{"NullRow",
                [] { return NumBeanList(1, 1, [](B& b) { b.Record(B::RecordType::ObjectNull).String(9, "unused text").End(); }); },
                "is null"},
        BadCase{"RowsBeyondTheData", [] { return NumBeanList(2, 2, [](B& b) { b.Reference(4); }); }, "an array of 2 elements in 5 bytes"},
        BadCase{"NullRunPastEnd", [] { return NumBeanList(0, 2, [](B& b) { b.U8(13).U8(3).End(); }); }, "past the end"},
        BadCase{"SharedRow",
                [] {
                    // Two list slots name the same object. The rows are held by value, so sharing
                    // them cannot be represented.
                    return NumBeanList(2, 2, [](B& b) {
                        b.Reference(4).Reference(4);
                        NumBean(b, 4, 5, "1").End();
                    });
                },
                "referenced more than once"},
        BadCase{"MissingRow", [] { return NumBeanList(1, 1, [](B& b) { b.Reference(4).End(); }); }, "never appear"},
        BadCase{"DuplicateId",
                [] {
                    return NumBeanList(1, 1, [](B& b) {
                        b.Reference(4);
                        // The price takes id 3, which already belongs to the array.
                        NumBean(b, 4, 3, "1").End();
                    });
                },
                "appears twice"},
        BadCase{"TrailingBytes",
                [] {
                    B b;
                    b.Start().ClassRecord(1, "BuildingSerialData", {B::Int32("targetPartIdx")}).I32(1).End().U8(0);
                    return b;
                },
                "1 bytes after the end"},
        BadCase{"WrongMemberType",
                [] {
                    // The name is known but its declared type is not the field's, so the class
                    // description alone is enough to refuse it.
                    B b;
                    b.Start().ClassRecord(1, "BuildingSerialData", {B::String("targetPartIdx")}).String(3, "1").End();
                    return b;
                },
                "member 'targetPartIdx' of BuildingSerialData is String in the data, Int32 expected"},
        BadCase{"UndefinedLibrary",
                [] {
                    B b;
                    // Start declares library 2 only, so 7 refers to nothing.
                    b.Start().ClassRecord(1, "BuildingSerialData", {B::Int32("targetPartIdx")}, 7).I32(1).End();
                    return b;
                },
                "library 7"},
        BadCase{"UnknownMetadata",
                [] {
                    return NumBeanList(1, 1, [](B& b) {
                        // ClassWithId borrows the description of an earlier record, here 99, which
                        // no record has.
                        b.Reference(4).Record(B::RecordType::ClassWithId).I32(4).I32(99).End();
                    });
                },
                "metadata 99"},
        BadCase{"SharedStringBomb",
                [] {
                    // 64 KiB of text referenced by 2000 rows: 128 MiB to copy from 100 KiB.
                    return NumBeanList(2000, 2000, [](B& b) {
                        for (int row = 0; row < 2000; ++row) b.Reference(10 + row);
                        b.ClassRecord(10, "AtkNumBean", NUM_BEAN).I32(0).String(5, std::string(1 << 16, '7')).I32(0);
                        // Later rows borrow the description of row 10 and point to string 5, so
                        // each costs 22 bytes here while standing for a full copy of the text.
                        for (int row = 1; row < 2000; ++row) b.Record(B::RecordType::ClassWithId).I32(10 + row).I32(10).I32(row).Reference(5).I32(0);
                        b.End();
                    });
                },
                "shared strings would fill more than 16 times the data"},
        BadCase{"DeepNesting",
                [] {
                    // An unknown member holding 10 000 records, each inline in the one before.
                    B b;
                    b.Start().ClassRecord(1, "BuildingSerialData", {B::Class("deep", "Deep")});
                    b.ClassRecord(-2, "Deep", {B::Class("deep", "Deep")});
                    // Each record takes nine bytes and has one member, whose value is the next
                    // record. The stream simply stops at the innermost one; the depth limit must
                    // be met long before that.
                    for (int i = 3; i < 10000; ++i) b.Record(B::RecordType::ClassWithId).I32(-i).I32(-2);
                    return b;
                },
                "nested deeper than 32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, SpareListCapacityCostsNothing) {
    // A list that reserved room for two billion rows and holds none: valid, and read at once.
    auto bytes = NumBeanList(0, 0x7FFFFFFF, [](B& b) { b.Record(B::RecordType::ObjectNullMultiple).I32(0x7FFFFFFF).End(); }).bytes;
    // The row count comes from _size, which is 0. The array's two billion slots are covered by a
    // single null run of five bytes.
    EXPECT_TRUE(SerializeUtil::Deserialize<std::vector<AtkNumBean>>(bytes).empty());
}

TEST(NrbfReader, SkipsUnknownMembersAndKeepsDefaultsForMissingOnes) {
    // A record from a build with other members: known ones are read by name, in any order.
    B b;
    // Only targetNodeIdx is known to the class. The other four make the reader skip a string, an
    // inline record, a record defined later and a whole list.
    b.Start().ClassRecord(1, "BuildingSerialData",
                          {B::Int32("targetNodeIdx"), B::String("note"), B::Class("inner", "Foo"), B::Class("later", "Bar"),
                           B::SystemClass("rows", ListOf("AtkNumBean"))});
    b.I32(5).String(3, "skipped");
    // The value of "inner" is written in place, and its own string must be skipped along with it.
    b.ClassRecord(-4, "Foo", {B::String("text"), B::Int32("n")}).String(5, "inner").I32(1);
    // "later" and "rows" are references to objects 6 and 7, which follow after the root record is
    // complete.
    b.Reference(6).Reference(7);
    b.ClassRecord(6, "Bar", {B::Int32("n")}).I32(2);
    b.ClassRecord(7, ListOf("AtkNumBean"), {B::Class("_items", "AtkNumBean[]"), B::Int32("_size"), B::Int32("_version")}, 0);
    b.Reference(8).I32(0).I32(0);
    // The array is laid out as in NumBeanList, with length 0, so no element records follow.
    b.Record(B::RecordType::BinaryArray).I32(8).U8(0).I32(1).I32(0).U8(4).Text("AtkNumBean").I32(2);
    b.End();
    BuildingSerialData read = SerializeUtil::Deserialize<BuildingSerialData>(b.bytes);
    EXPECT_EQ(read.targetNodeIdx, 5);
    // The data does not declare targetPartIdx, so it keeps the 0 of its initializer.
    EXPECT_EQ(read.targetPartIdx, 0);
}

TEST(NrbfReader, ReadsListsOfAnotherLibraryAndOtherArrayForms) {
    const std::string other = "OtherGame, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    // Rows as a plain object array, the price of the second a reference to a string defined later.
    B b;
    // Library 2 now has another assembly name and version; the list's class name below carries the
    // same one.
    b.Start(other);
    b.ClassRecord(1, ListOf("AtkNumBean", other), {B::Class("_items", "AtkNumBean[]"), B::Int32("_size"), B::Int32("_version")}, 0);
    b.Reference(3).I32(2).I32(7);
    // The array has four slots: two references and a null run of two. _size is 2, so the nulls are
    // spare room and not rows.
    b.Record(B::RecordType::ArraySingleObject).I32(3).I32(4).Reference(4).Reference(5).U8(13).U8(2);
    NumBean(b, 4, 6, "100");
    // Object 5 borrows the description of object 4. Its price is string 9, which is defined only
    // in the next record, so the reader has to fill it in afterwards.
    b.Record(B::RecordType::ClassWithId).I32(5).I32(4).I32(5).Reference(9).I32(50);
    b.String(9, "900").End();
    auto rows = SerializeUtil::Deserialize<std::vector<AtkNumBean>>(b.bytes);
    ASSERT_EQ(rows.size(), 2u);
    // 40 is the 4 * 10 that NumBean writes; the second row's 50 was written by hand.
    EXPECT_EQ(rows[0], (AtkNumBean{4, "100", 40}));
    EXPECT_EQ(rows[1], (AtkNumBean{5, "900", 50}));
}

}  // namespace
