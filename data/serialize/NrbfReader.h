#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/serialize/SerialTypeInfo.h"

namespace BaseFramework::Nrbf {

/// Reads one object graph straight into a C++ object of a described type, without building a
/// tree first. It builds only the types it is given, matched by name; every length and count is
/// checked against the bytes left, nesting is bounded, and anything malformed throws FormatError.
/// Reused between graphs: it keeps its tables.
class NrbfReader {
public:
    /// Reads the graph in bytes into target, an object of rootType (freshly constructed).
    void ReadGraph(std::span<const std::uint8_t> bytes, const TypeInfo& rootType, void* target);

    /// The reader of the calling thread.
    static NrbfReader& ForThisThread();

    /// The work of the last graph, read or refused: records, members and elements visited and
    /// elements made. What the reader is sent bounds it, not the lengths and counts it claims.
    std::uint64_t Steps() const { return _steps; }

    /// Inline class records nested deeper than this are refused.
    static constexpr int MAX_DEPTH = 32;

    // Used by the type descriptions while a graph is read.

    void ReadRaw(void* out, std::size_t size) {
        if (size == 0) return;  // out may be the null data() of an empty vector
        Need(size);
        std::memcpy(out, _at, size);
        _at += size;
    }
    std::uint8_t ReadByte() {
        Need(1);
        return *_at++;
    }
    std::int32_t ReadInt32() {
        std::int32_t value;
        ReadRaw(&value, 4);
        return value;
    }
    /// A string member: a string record, a reference to one, or null (read as "").
    void ReadString(std::string& out) { ReadStringFrom(NextRecord(), &out, false); }
    /// A string member that keeps null apart from "".
    void ReadString(std::optional<std::string>& out) { ReadStringFrom(NextRecord(), &out, true); }
    /// A class or list member: inline record, reference (filled when its record comes) or null.
    void ReadClassValue(const TypeInfo& type, void* target) { ReadClassValueFrom(NextRecord(), type, target); }
    /// An array member: a reference to the array record (or the record itself), or null (empty).
    void ReadArrayValue(const TypeInfo& type, void* target);

    std::size_t Remaining() const { return static_cast<std::size_t>(_end - _at); }
    [[noreturn]] void Fail(const std::string& message) const;

private:
    struct MemberType {
        BinaryType binaryType;
        PrimitiveType primitive;
        std::string_view className;
    };
    struct Metadata {
        std::string_view name;
        std::vector<std::string_view> names;
        std::vector<MemberType> types;
        const TypeInfo* bound = nullptr;   // the type the binding below was made for
        std::vector<std::int16_t> binding;  // member in the data -> member of bound, or -1
        // Records that carry exactly a described type's own class information are bound at
        // once; their names and types are parsed from start only if something needs them.
        const std::uint8_t* start = nullptr;
        RecordType record = RecordType::ClassWithMembersAndTypes;
        bool parsed = true;
    };
    enum class SlotState : std::uint8_t { Empty, Object, String, Pending, PendingString };
    struct Slot {
        std::uint32_t generation = 0;
        SlotState state = SlotState::Empty;
        std::int32_t metadata = -1;
        std::string_view text;
        const TypeInfo* type = nullptr;
        void* target = nullptr;
        std::int32_t listSize = -1;
        std::int32_t firstForward = -1;
    };
    struct ForwardString {
        void* target;
        bool optional;
        std::int32_t next;
    };
    struct ArrayHeader {
        std::int32_t length;
        MemberType element;
    };

    void Need(std::size_t size) const {
        if (size > Remaining()) FailShort(size);
    }
    [[noreturn]] void FailShort(std::size_t size) const;
    RecordType NextRecord();
    std::string_view ReadLengthPrefixed();
    PrimitiveType ReadPrimitiveType();
    MemberType ReadMemberType(BinaryType binaryType);
    Slot& SlotOf(std::int32_t id);
    void Claim(std::int32_t id);
    void Pend(std::int32_t id, const TypeInfo& type, void* target, std::int32_t listSize);
    void RegisterString(std::int32_t id, std::string_view text);
    void Assign(void* target, bool optional, std::string_view text);

    std::int32_t NewMetadata();
    void ParseMetadataBody(Metadata& metadata);
    Metadata& Parsed(std::int32_t index);
    bool IsOwnMetadata(const TypeInfo& type, RecordType record) const;
    std::int32_t ParseMetadata(RecordType record, std::int32_t id);
    std::int32_t MetadataOf(RecordType record, std::int32_t id);
    void Bind(std::int32_t metadata, const TypeInfo& type);
    bool Matches(const MemberType& found, const MemberTypeInfo& expected) const;
    static bool NameMatches(std::string_view found, const TypeInfo& type);
    std::string Describe(const MemberType& type) const;

    void ReadObjectRecord(RecordType record, std::int32_t id, const TypeInfo& type, void* target);
    void ReadListBody(std::int32_t metadata, const TypeInfo& type, void* target);
    void ReadStringFrom(RecordType record, void* target, bool optional);
    void ReadClassValueFrom(RecordType record, const TypeInfo& type, void* target);
    ArrayHeader ReadArrayHeader(RecordType record);
    void ReadArrayRecord(RecordType record, const TypeInfo& type, void* target, std::int32_t listSize);
    std::int64_t NullRun(RecordType record);
    void ReadTopLevel(RecordType record);

    void SkipValue(const MemberType& type);
    void SkipPrimitive(PrimitiveType type);
    void SkipRecord(RecordType record);
    void SkipClassBody(std::int32_t metadata);
    void SkipArrayBody(RecordType record);

    const std::uint8_t* _begin = nullptr;
    const std::uint8_t* _at = nullptr;
    const std::uint8_t* _end = nullptr;
    std::uint32_t _generation = 0;
    std::vector<Slot> _dense;                    // ids near zero, the usual case
    std::unordered_map<std::int32_t, Slot> _sparse;  // any others
    std::deque<Metadata> _metadata;              // deque: records nest, references must stay valid
    std::size_t _metadataCount = 0;
    std::vector<ForwardString> _forward;
    std::vector<std::pair<std::int32_t, std::string_view>> _libraries;
    std::int64_t _unresolved = 0;
    std::int64_t _copyBudget = 0;  // bytes that strings may still fill; references share one text
    int _depth = 0;
    std::uint64_t _steps = 0;
};

}  // namespace BaseFramework::Nrbf
