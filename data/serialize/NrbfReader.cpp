/*
 * Reads one binary object graph straight into C++ objects described by TypeInfo. ReadGraph takes
 * the header and the root object, then the records that follow at top level until the end mark. A
 * member's value is read on the spot or, when it is a reference to something still to come, noted
 * under its id and filled in when that object arrives. The methods share the cursor _at, a slot
 * for each id and the class metadata, all of which ReadGraph resets first. Input that breaks a
 * rule ends in a FormatError.
 */
#include "data/serialize/NrbfReader.h"

#include <algorithm>

#include "data/serialize/FormatError.h"

namespace BaseFramework::Nrbf {

namespace {

// Ids of honest graphs are small and dense; up to this many slots live in a flat table.
constexpr std::size_t DENSE_SLOTS = 1 << 14;

// Strings read may fill this many times the input, plus a floor (honest graphs use a fraction).
constexpr std::int64_t COPY_FACTOR = 16;
// For 1000 bytes of input the budget is 16 * 1000 + 1048576 = 1064576 bytes of text.
constexpr std::int64_t COPY_FLOOR = 1 << 20;

// What follows this prefix, up to the closing "]]", is the element type's name and its library.
constexpr std::string_view LIST_PREFIX = "System.Collections.Generic.List`1[[";

bool IsClassRecord(RecordType record) {
    return record == RecordType::ClassWithId || record == RecordType::ClassWithMembersAndTypes ||
           record == RecordType::SystemClassWithMembersAndTypes;
}

bool IsArrayRecord(RecordType record) {
    return record == RecordType::BinaryArray || record == RecordType::ArraySinglePrimitive ||
           record == RecordType::ArraySingleObject || record == RecordType::ArraySingleString;
}

// Names come out of the data and can be long, so a message shows at most 200 bytes of one.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    out.append(text.substr(0, 200));
    if (text.size() > 200) out += "...";
    out += "'";
    return out;
}

}  // namespace

// One reader per thread keeps its tables from graph to graph and saves allocating them again.
// ReadGraph resets those tables, so it must not be called from within another ReadGraph on the
// same thread.
NrbfReader& NrbfReader::ForThisThread() {
    thread_local NrbfReader reader;
    return reader;
}

// The position is where the cursor stands. Callers that have already taken the faulty byte step
// back with --_at first, so that the message points at it.
void NrbfReader::Fail(const std::string& message) const {
    throw FormatError("binary graph: " + message + " (at byte " + std::to_string(_at - _begin) + ")");
}

void NrbfReader::FailShort(std::size_t size) const {
    Fail("data ends early: " + std::to_string(size) + " more bytes needed, " + std::to_string(Remaining()) +
         " left");
}

// The target is filled in place: after a throw it holds whatever had been read by then. The bytes
// must stay in memory during the call, since names and texts are viewed in them and not copied.
void NrbfReader::ReadGraph(std::span<const std::uint8_t> bytes, const TypeInfo& rootType, void* target) {
    _begin = _at = bytes.data();
    _end = _begin + bytes.size();
    // A slot counts as used if it carries the current generation, so raising the number empties
    // the whole table without touching it. Generation 0 is never current, which leaves it free to
    // mean "not used".
    if (++_generation == 0) {
        // After four billion graphs the stamps wrap: forget every slot once.
        for (Slot& slot : _dense) slot.generation = 0;
        _generation = 1;
    }
    // Sized once per graph, so that references into the table stay valid while it is read.
    std::size_t slots = std::min(DENSE_SLOTS, 2 * bytes.size() + 64);
    // An input of 100 bytes asks for 2 * 100 + 64 = 264 slots. The table grows but does not
    // shrink, so a later small graph may find more.
    if (_dense.size() < slots) _dense.resize(slots);
    if (!_sparse.empty()) _sparse.clear();
    // Resets the count and leaves the entries in place for NewMetadata to use again.
    _metadataCount = 0;
    _forward.clear();
    _libraries.clear();
    _unresolved = 0;
    _copyBudget = COPY_FACTOR * static_cast<std::int64_t>(bytes.size()) + COPY_FLOOR;
    _depth = 0;
    _steps = 0;

    if (static_cast<RecordType>(ReadByte()) != RecordType::SerializedStreamHeader) {
        _at = _begin;
        Fail("no serialization header");
    }
    // The header is 17 bytes: the record kind, then root id, header id, major and minor version of
    // four bytes each.
    std::int32_t rootId = ReadInt32();
    ReadInt32();  // header id: the formatter's message headers, not used by object graphs
    std::int32_t major = ReadInt32();
    std::int32_t minor = ReadInt32();
    if (major != 1 || minor != 0) {
        Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", 1.0 expected");
    }
    RecordType record = NextRecord();
    if (record != RecordType::ClassWithMembersAndTypes && record != RecordType::SystemClassWithMembersAndTypes) {
        Fail("the graph starts with a " + std::string(Name(record)) + " record, the class record of a " +
             rootType.name + " expected");
    }
    std::int32_t id = ReadInt32();
    if (id != rootId) Fail("the first object is " + std::to_string(id) + ", not the root " + std::to_string(rootId));
    // The root is claimed before its members are read, so a member that refers back to it is
    // refused by Pend.
    Claim(id);
    ReadObjectRecord(record, id, rootType, target);

    // Objects that members refer to stand here, one after the other. Reading one may leave new
    // references waiting, which later rounds of the loop fill.
    for (;;) {
        record = NextRecord();
        if (record == RecordType::MessageEnd) break;
        ReadTopLevel(record);
    }
    // Checked after the end mark, because until then a waiting reference may still be filled.
    // Without it, members would silently keep their old values.
    if (_unresolved > 0) Fail(std::to_string(_unresolved) + " referenced object(s) never appear in the graph");
    if (_at != _end) Fail(std::to_string(Remaining()) + " bytes after the end of the graph");
}

// Takes in library records on the way and returns the first record of another kind, so callers
// need not expect libraries.
RecordType NrbfReader::NextRecord() {
    for (;;) {
        ++_steps;
        auto record = static_cast<RecordType>(ReadByte());
        if (record != RecordType::BinaryLibrary) return record;
        // Libraries may come before any record that names them, also inside member values.
        std::int32_t id = ReadInt32();
        std::string_view name = ReadLengthPrefixed();
        for (const auto& library : _libraries) {
            if (library.first == id) Fail("library id " + std::to_string(id) + " appears twice");
        }
        if (_libraries.size() >= 64) Fail("more than 64 libraries");
        _libraries.emplace_back(id, name);
    }
}

// The length comes seven bits a byte, lowest first, with the top bit saying that more follow: AC
// 02 is 44 + 2 * 128 = 300. The returned view points into the input.
std::string_view NrbfReader::ReadLengthPrefixed() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t byte = ReadByte();
        // The fifth byte has room for three more bits (28 + 3 = 31). The test also refuses its
        // continuation bit, so the loop ends after five bytes at most.
        if (shift == 28 && byte > 0x07) Fail("string length does not fit 31 bits");
        length |= std::uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    if (length > Remaining()) {
        Fail("string of " + std::to_string(length) + " bytes, but " + std::to_string(Remaining()) + " left");
    }
    std::string_view text(reinterpret_cast<const char*>(_at), length);
    _at += length;
    return text;
}

PrimitiveType NrbfReader::ReadPrimitiveType() {
    auto type = static_cast<PrimitiveType>(ReadByte());
    // Null and String (17 and 18) have names in the enum but are refused here as types of a value.
    if (type == PrimitiveType::None || static_cast<int>(type) == 4 || static_cast<int>(type) > 16) {
        --_at;
        Fail("invalid primitive type " + std::to_string(static_cast<int>(*_at)));
    }
    return type;
}

// Reads the details that belong to a member type; the kinds without a case of their own have none
// in the data.
NrbfReader::MemberType NrbfReader::ReadMemberType(BinaryType binaryType) {
    MemberType type{binaryType, PrimitiveType::None, {}};
    switch (binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: type.primitive = ReadPrimitiveType(); break;
        case BinaryType::SystemClass: type.className = ReadLengthPrefixed(); break;
        case BinaryType::Class:
            type.className = ReadLengthPrefixed();
            ReadInt32();  // the class's library: the name alone selects the type
            break;
        default: break;
    }
    return type;
}

// Finds the slot of an id and clears it if it is left from an earlier graph. Ids may be negative,
// so they are interleaved: 0, -1, 1, -2, 2 go to places 0, 1, 2, 3, 4. With 264 slots, id 131
// (place 262) is in the table and id 132 (place 264) goes to the map.
NrbfReader::Slot& NrbfReader::SlotOf(std::int32_t id) {
    std::uint64_t zigzag = id >= 0 ? 2 * std::uint64_t(id) : 2 * std::uint64_t(-std::int64_t(id)) - 1;
    Slot* slot;
    if (zigzag < _dense.size()) {
        slot = &_dense[zigzag];
    } else {
        slot = &_sparse[id];  // node-based: stays valid while others are added
    }
    if (slot->generation != _generation) {
        *slot = Slot{};
        slot->generation = _generation;
    }
    return *slot;
}

// Marks the id as an object that is being read or skipped. Callers do this before the body, so
// that a reference from inside the body to the object itself is seen as a second use.
void NrbfReader::Claim(std::int32_t id) {
    if (id == 0) Fail("object id 0");
    Slot& slot = SlotOf(id);
    if (slot.state != SlotState::Empty) Fail("object id " + std::to_string(id) + " appears twice");
    slot.state = SlotState::Object;
}

// Notes where the object with this id is to be written once ReadTopLevel meets it. The target must
// not move until then. A listSize of 0 or more says how many elements of a list's array count; -1
// takes the whole array.
void NrbfReader::Pend(std::int32_t id, const TypeInfo& type, void* target, std::int32_t listSize) {
    Slot& slot = SlotOf(id);
    switch (slot.state) {
        case SlotState::Empty:
            slot.state = SlotState::Pending;
            slot.type = &type;
            slot.target = target;
            slot.listSize = listSize;
            ++_unresolved;
            return;
        case SlotState::String:
        case SlotState::PendingString:
            Fail("object " + std::to_string(id) + " is a string, a " + type.name + " expected");
        default:
            // Each C++ member owns its value, so one object cannot fill two of them.
            Fail("object " + std::to_string(id) + " is referenced more than once; shared objects are not read");
    }
}

void NrbfReader::Assign(void* target, bool optional, std::string_view text) {
    // A five-byte reference copies a whole text: without a budget a small input could ask for
    // gigabytes through one long string referenced many times.
    _copyBudget -= static_cast<std::int64_t>(text.size());
    if (_copyBudget < 0) Fail("shared strings would fill more than " + std::to_string(COPY_FACTOR) + " times the data");
    if (optional) {
        static_cast<std::optional<std::string>*>(target)->emplace(text);
    } else {
        static_cast<std::string*>(target)->assign(text);
    }
}

// Makes a text known under its id and fills the members that were waiting for it. Skipped strings
// come through here too, because a later member may refer to them.
void NrbfReader::RegisterString(std::int32_t id, std::string_view text) {
    if (id == 0) Fail("object id 0");
    Slot& slot = SlotOf(id);
    if (slot.state == SlotState::PendingString) {
        // The waiting members form a chain through _forward by index, which stays right when that
        // vector grows; a negative index ends it.
        for (std::int32_t at = slot.firstForward; at >= 0; at = _forward[at].next) {
            ++_steps;
            Assign(_forward[at].target, _forward[at].optional, text);
            --_unresolved;
        }
    } else if (slot.state == SlotState::Pending) {
        Fail("object " + std::to_string(id) + " is a string, a " + slot.type->name + " expected");
    } else if (slot.state != SlotState::Empty) {
        Fail("object id " + std::to_string(id) + " appears twice");
    }
    slot.state = SlotState::String;
    slot.text = text;
}

// Hands out the next entry, using one from an earlier graph where there is one. The bound type
// must be cleared, or a binding made for the earlier graph would be taken as valid for this one.
std::int32_t NrbfReader::NewMetadata() {
    if (_metadataCount == _metadata.size()) _metadata.emplace_back();
    std::int32_t index = static_cast<std::int32_t>(_metadataCount++);
    Metadata& metadata = _metadata[index];
    metadata.bound = nullptr;
    metadata.parsed = true;
    return index;
}

// The layout is the class name, the member count, all names, one type byte for each member, then
// the details of those types that have any, and last the library id if the class is not a system
// one.
void NrbfReader::ParseMetadataBody(Metadata& metadata) {
    metadata.name = ReadLengthPrefixed();
    std::int32_t count = ReadInt32();
    // Each member takes at least two bytes (its name's length and its type).
    if (count < 0 || static_cast<std::size_t>(count) * 2 > Remaining()) {
        Fail("class " + Quoted(metadata.name) + " declares " + std::to_string(count) + " members");
    }
    _steps += static_cast<std::uint64_t>(count);
    metadata.names.resize(count);
    for (auto& name : metadata.names) name = ReadLengthPrefixed();
    metadata.types.resize(count);
    Need(count);
    // The type bytes stand together before the first detail, so they are stored in a first pass
    // and completed in a second.
    for (auto& type : metadata.types) {
        std::uint8_t binaryType = *_at++;
        if (binaryType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            --_at;
            Fail("invalid member type " + std::to_string(binaryType) + " in class " + Quoted(metadata.name));
        }
        type.binaryType = static_cast<BinaryType>(binaryType);
    }
    for (auto& type : metadata.types) type = ReadMemberType(type.binaryType);
    if (metadata.record == RecordType::ClassWithMembersAndTypes) {
        std::int32_t library = ReadInt32();
        bool known = std::any_of(_libraries.begin(), _libraries.end(),
                                 [library](const auto& entry) { return entry.first == library; });
        if (!known) Fail("class " + Quoted(metadata.name) + " names library " + std::to_string(library) + ", which is not defined");
    }
}

// Class information recognized by IsOwnMetadata was stepped over without being parsed. When its
// names or types are needed after all, this goes back to its start, parses it and returns the
// cursor to where it was.
NrbfReader::Metadata& NrbfReader::Parsed(std::int32_t index) {
    Metadata& metadata = _metadata[index];
    if (!metadata.parsed) {
        const std::uint8_t* resume = _at;
        _at = metadata.start;
        ParseMetadataBody(metadata);
        _at = resume;
        metadata.parsed = true;
    }
    return metadata;
}

// A shortcut for the common case: on a match the parsing and the binding by name are spared; on
// false ReadObjectRecord parses as usual. The cursor is not moved.
bool NrbfReader::IsOwnMetadata(const TypeInfo& type, RecordType record) const {
    // The class information the writer of the same type writes, byte for byte, but for the
    // library ids, which must name defined libraries.
    if (type.shape != TypeShape::Class || record != RecordType::ClassWithMembersAndTypes || type.system) return false;
    const std::string& own = type.metadata;
    if (own.size() > Remaining()) return false;
    std::size_t from = 0;
    // Compares the stretches between the library ids and checks each id by itself. The patches
    // must be ascending offsets of four-byte ids within the metadata, since patch - from is used
    // as a length.
    for (std::uint32_t patch : type.libraryPatches) {
        if (std::memcmp(_at + from, own.data() + from, patch - from) != 0) return false;
        std::int32_t library;
        std::memcpy(&library, _at + patch, 4);
        bool known = std::any_of(_libraries.begin(), _libraries.end(),
                                 [library](const auto& entry) { return entry.first == library; });
        if (!known) return false;
        from = patch + 4;
    }
    return std::memcmp(_at + from, own.data() + from, own.size() - from) == 0;
}

std::int32_t NrbfReader::ParseMetadata(RecordType record, std::int32_t id) {
    std::int32_t index = NewMetadata();
    Metadata& metadata = _metadata[index];
    metadata.start = _at;
    metadata.record = record;
    ParseMetadataBody(metadata);
    SlotOf(id).metadata = index;
    return index;
}

// A ClassWithId record carries no class information; it names an earlier object whose information
// it shares. The caller has already read the record's own id, so the next number is that object's
// id.
std::int32_t NrbfReader::MetadataOf(RecordType record, std::int32_t id) {
    if (record != RecordType::ClassWithId) return ParseMetadata(record, id);
    std::int32_t metadataId = ReadInt32();
    std::int32_t index = SlotOf(metadataId).metadata;
    if (index < 0) Fail("class record refers to metadata " + std::to_string(metadataId) + ", which is not defined");
    // Noted under the new id as well, so a later record may name either object.
    SlotOf(id).metadata = index;
    return index;
}

bool NrbfReader::NameMatches(std::string_view found, const TypeInfo& type) {
    if (type.shape != TypeShape::List) return found == type.name;
    // Another build may carry another library name or version: the element's name decides.
    if (found.size() < LIST_PREFIX.size() + 2 || found.substr(0, LIST_PREFIX.size()) != LIST_PREFIX ||
        found.substr(found.size() - 2) != "]]") {
        return false;
    }
    std::string_view inner = found.substr(LIST_PREFIX.size(), found.size() - LIST_PREFIX.size() - 2);
    return inner.substr(0, inner.find(',')) == type.elementName;
}

// For strings, objects and their arrays the kind alone decides; there is nothing further to
// compare.
bool NrbfReader::Matches(const MemberType& found, const MemberTypeInfo& expected) const {
    if (found.binaryType != expected.binaryType) return false;
    switch (found.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: return found.primitive == expected.primitive;
        case BinaryType::SystemClass:
        case BinaryType::Class: return NameMatches(found.className, *expected.type);
        default: return true;
    }
}

std::string NrbfReader::Describe(const MemberType& type) const {
    switch (type.binaryType) {
        case BinaryType::Primitive: return std::string(Name(type.primitive));
        case BinaryType::PrimitiveArray: return std::string(Name(type.primitive)) + "[]";
        case BinaryType::SystemClass:
        case BinaryType::Class: return Quoted(type.className);
        default: return std::string(Name(type.binaryType));
    }
}

// Works out, for each member in the data, its place among the type's described members, or -1 to
// skip it. Data with A, B, C against a type with A, C gives 0, -1, 1. A described member that the
// data lacks is not touched and keeps the value the target had.
void NrbfReader::Bind(std::int32_t index, const TypeInfo& type) {
    Metadata& metadata = Parsed(index);
    if (metadata.bound == &type) return;
    const std::size_t count = metadata.names.size();
    metadata.binding.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        ++_steps;
        // Members usually come in the described order: try the same position first.
        std::size_t found = type.members.size();
        if (i < type.members.size() && type.members[i].name == metadata.names[i]) {
            found = i;
        } else {
            for (std::size_t j = 0; j < type.members.size(); ++j) {
                ++_steps;
                if (type.members[j].name == metadata.names[i]) {
                    found = j;
                    break;
                }
            }
        }
        if (found == type.members.size()) continue;  // a member this build does not know: skipped
        const MemberDesc& member = type.members[found];
        if (!Matches(metadata.types[i], member.type)) {
            MemberType expected{member.type.binaryType, member.type.primitive,
                                member.type.type ? std::string_view(member.type.type->name) : std::string_view()};
            Fail("member " + Quoted(member.name) + " of " + type.name + " is " + Describe(metadata.types[i]) +
                 " in the data, " + Describe(expected) + " expected");
        }
        metadata.binding[i] = static_cast<std::int16_t>(found);
    }
    // Set last, so that a mismatch thrown above does not leave half a binding marked as valid.
    metadata.bound = &type;
}

// Reads a class record whose kind and id have been taken and whose id has been claimed. The
// members are read in the order of the data, since their values follow one another without names
// or lengths; one that is not known must still be stepped over exactly.
void NrbfReader::ReadObjectRecord(RecordType record, std::int32_t id, const TypeInfo& type, void* target) {
    if (type.shape == TypeShape::Array) Fail("a class record where the array " + type.name + " was expected");
    std::int32_t index;
    if (IsOwnMetadata(type, record)) {
        index = NewMetadata();
        Metadata& own = _metadata[index];
        own.name = type.name;
        own.start = _at;
        own.record = record;
        own.parsed = false;
        own.bound = &type;
        own.binding.resize(type.members.size());
        // The bytes equal what this type writes, so each member is bound to its own position.
        for (std::size_t i = 0; i < type.members.size(); ++i) own.binding[i] = static_cast<std::int16_t>(i);
        _at += type.metadata.size();
        SlotOf(id).metadata = index;
    } else {
        index = MetadataOf(record, id);
    }
    if (!NameMatches(_metadata[index].name, type)) {
        Fail("found a " + Quoted(_metadata[index].name) + " where a " + type.name + " was expected");
    }
    if (type.shape == TypeShape::List) {
        ReadListBody(index, type, target);
        return;
    }
    Metadata& metadata = _metadata[index];
    if (metadata.bound != &type) Bind(index, type);
    const std::size_t count = metadata.binding.size();
    for (std::size_t i = 0; i < count; ++i) {
        ++_steps;
        // Checked for every member: a nested record of the same class information may have
        // bound it to another type of the same name meanwhile.
        if (metadata.bound != &type) Bind(index, type);
        std::int16_t bound = metadata.binding[i];
        if (bound >= 0) {
            const MemberDesc& member = type.members[bound];
            try {
                member.read(*this, target, member);
            } catch (const FormatError& e) {
                // Name the innermost member the fault lies in (a truncated table names its field).
                if (std::string_view(e.what()).find(" in member '") != std::string_view::npos) throw;
                throw FormatError(std::string(e.what()) + " in member '" + member.name + "' of " + type.name);
            }
        } else {
            SkipValue(Parsed(index).types[i]);
        }
    }
}

// A list is stored as an object that holds a reference to an array and a count. Both are looked up
// by name in whatever order they come, and other members are skipped. The elements arrive later
// with the array, straight into the list's own target.
void NrbfReader::ReadListBody(std::int32_t index, const TypeInfo& type, void* target) {
    const Metadata& metadata = Parsed(index);
    const TypeInfo& items = *type.itemsArray;
    MemberTypeInfo itemsType;
    switch (items.elementKind) {
        case ElementKind::Primitive: itemsType = {BinaryType::PrimitiveArray, items.elementPrimitive, nullptr}; break;
        case ElementKind::String: itemsType = {BinaryType::StringArray, PrimitiveType::None, nullptr}; break;
        case ElementKind::Class: itemsType = {BinaryType::Class, PrimitiveType::None, &items}; break;
    }
    bool haveItems = false;
    bool itemsNull = false;
    std::int32_t itemsId = 0;
    // Stays -1 until _size is seen, so a missing size can be told from an empty list.
    std::int32_t size = -1;
    for (std::size_t i = 0; i < metadata.names.size(); ++i) {
        ++_steps;
        const MemberType& memberType = metadata.types[i];
        if (metadata.names[i] == "_items") {
            if (!Matches(memberType, itemsType)) {
                Fail("the items of " + type.name + " are " + Describe(memberType) + " in the data");
            }
            RecordType record = NextRecord();
            if (record == RecordType::MemberReference) {
                itemsId = ReadInt32();
            } else if (record == RecordType::ObjectNull) {
                itemsNull = true;
            } else {
                Fail("the items of a list must be a reference, found a " + std::string(Name(record)));
            }
            haveItems = true;
        } else if (metadata.names[i] == "_size") {
            if (memberType.binaryType != BinaryType::Primitive || memberType.primitive != PrimitiveType::Int32) {
                Fail("the size of " + type.name + " is " + Describe(memberType) + " in the data");
            }
            size = ReadInt32();
            if (size < 0) Fail("list size " + std::to_string(size));
        } else {
            SkipValue(memberType);
        }
    }
    if (!haveItems || size < 0) Fail("a list record without _items and _size");
    if (itemsNull) {
        if (size != 0) Fail("a list of " + std::to_string(size) + " without items");
        return;
    }
    // The array may be longer than the list: with 3 elements and room for 4, its length is 4 and
    // size is 3.
    Pend(itemsId, items, target, size);
}

void NrbfReader::ReadStringFrom(RecordType record, void* target, bool optional) {
    switch (record) {
        case RecordType::BinaryObjectString: {
            std::int32_t id = ReadInt32();
            std::string_view text = ReadLengthPrefixed();
            // Registered before it is assigned, so an id of 0 or one used twice is refused before
            // the target changes.
            RegisterString(id, text);
            Assign(target, optional, text);
            return;
        }
        case RecordType::MemberReference: {
            std::int32_t id = ReadInt32();
            Slot& slot = SlotOf(id);
            if (slot.state == SlotState::String) {
                Assign(target, optional, slot.text);
            } else if (slot.state == SlotState::Empty || slot.state == SlotState::PendingString) {
                // A string that comes later in the graph: filled in when it does.
                _forward.push_back({target, optional, slot.firstForward});
                // The new entry goes to the head of the chain and points to the former head.
                slot.firstForward = static_cast<std::int32_t>(_forward.size() - 1);
                slot.state = SlotState::PendingString;
                ++_unresolved;
            } else {
                Fail("object " + std::to_string(id) + " is not a string");
            }
            return;
        }
        case RecordType::ObjectNull:
            // An optional can tell a null from an empty text; a plain string reads both as empty.
            if (optional) {
                static_cast<std::optional<std::string>*>(target)->reset();
            } else {
                static_cast<std::string*>(target)->clear();
            }
            return;
        default: --_at; Fail("a string expected, found a " + std::string(Name(record)) + " record");
    }
}

void NrbfReader::ReadClassValueFrom(RecordType record, const TypeInfo& type, void* target) {
    if (IsClassRecord(record)) {
        std::int32_t id = ReadInt32();
        Claim(id);
        // Counts objects written inside one another, since each level is another call on the
        // stack. Referenced objects are read from ReadGraph's loop and do not add to it. A throw
        // leaves the count raised, and ReadGraph sets it back to 0.
        if (++_depth > MAX_DEPTH) Fail("objects nested deeper than " + std::to_string(MAX_DEPTH));
        ReadObjectRecord(record, id, type, target);
        --_depth;
    } else if (record == RecordType::MemberReference) {
        Pend(ReadInt32(), type, target, -1);
    } else if (record == RecordType::ObjectNull && type.shape == TypeShape::List) {
        // An absent list reads as an empty one.
    } else {
        --_at;
        Fail("a " + type.name + " expected, found a " + std::string(Name(record)) + " record");
    }
}

// Here the whole array is the value, so it is read with -1 for the list size, and each of its
// elements is kept.
void NrbfReader::ReadArrayValue(const TypeInfo& type, void* target) {
    RecordType record = NextRecord();
    if (record == RecordType::MemberReference) {
        Pend(ReadInt32(), type, target, -1);
    } else if (record == RecordType::ObjectNull) {
        // An absent array reads as an empty one.
    } else if (IsArrayRecord(record)) {
        std::int32_t id = ReadInt32();
        Claim(id);
        ReadArrayRecord(record, type, target, -1);
    } else {
        --_at;
        Fail("an array " + type.name + " expected, found a " + std::string(Name(record)) + " record");
    }
}

// A BinaryArray record states its element type in full. The other kinds imply it, apart from the
// primitive type, and an array of objects keeps the Object set here.
NrbfReader::ArrayHeader NrbfReader::ReadArrayHeader(RecordType record) {
    ArrayHeader header{0, {BinaryType::Object, PrimitiveType::None, {}}};
    if (record == RecordType::BinaryArray) {
        std::uint8_t shape = ReadByte();
        std::int32_t rank = ReadInt32();
        if (shape != BINARY_ARRAY_SINGLE || rank != 1) Fail("only single-dimension arrays are read");
        header.length = ReadInt32();
        std::uint8_t binaryType = ReadByte();
        if (binaryType > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("invalid array element type");
        header.element = ReadMemberType(static_cast<BinaryType>(binaryType));
    } else {
        header.length = ReadInt32();
        if (record == RecordType::ArraySinglePrimitive) {
            header.element = {BinaryType::Primitive, ReadPrimitiveType(), {}};
        } else if (record == RecordType::ArraySingleString) {
            header.element.binaryType = BinaryType::String;
        }
    }
    if (header.length < 0) Fail("array length " + std::to_string(header.length));
    return header;
}

// How many nulls the record stands for, or 0 if it is of another kind. A run of zero or fewer is
// refused, so 0 has one meaning for the callers and every run moves them forward.
std::int64_t NrbfReader::NullRun(RecordType record) {
    std::int64_t count = 0;
    switch (record) {
        case RecordType::ObjectNull: return 1;
        case RecordType::ObjectNullMultiple256: count = ReadByte(); break;
        case RecordType::ObjectNullMultiple: count = ReadInt32(); break;
        default: return 0;
    }
    if (count <= 0) Fail("a run of " + std::to_string(count) + " nulls");
    return count;
}

// Reads the elements into the target after checking the type and the sizes. For a list, count is
// the number kept and length the number stored.
void NrbfReader::ReadArrayRecord(RecordType record, const TypeInfo& type, void* target, std::int32_t listSize) {
    ArrayHeader header = ReadArrayHeader(record);
    const MemberType& element = header.element;
    bool fits = false;
    switch (type.elementKind) {
        case ElementKind::Primitive:
            fits = element.binaryType == BinaryType::Primitive && element.primitive == type.elementPrimitive;
            break;
        case ElementKind::String:
            fits = element.binaryType == BinaryType::String || element.binaryType == BinaryType::Object;
            break;
        case ElementKind::Class:
            // An array declared as holding objects is accepted, because the record of each element
            // is then checked on its own.
            fits = element.binaryType == BinaryType::Object ||
                   (element.binaryType == BinaryType::Class && NameMatches(element.className, *type.elementType));
            break;
    }
    if (!fits) Fail("an array of " + Describe(element) + " where " + type.name + " was expected");
    const std::size_t length = static_cast<std::size_t>(header.length);
    const std::size_t count = listSize >= 0 ? static_cast<std::size_t>(listSize) : length;
    if (count > length) Fail("list size " + std::to_string(count) + " exceeds its array of " + std::to_string(length));

    if (type.elementKind == ElementKind::Primitive) {
        const std::size_t size = static_cast<std::size_t>(FixedSize(type.elementPrimitive));
        Need(length * size);
        _steps += count;
        type.readPrimitives(*this, target, count);
        // With 3 of 4 Int32 values kept, this steps over (4 - 3) * 4 = 4 bytes. It relies on
        // readPrimitives having moved the cursor past the kept ones.
        _at += (length - count) * size;  // a list's spare capacity
        return;
    }
    // Every element that is kept takes at least one byte (a string) or five (an object), which
    // bounds what is allocated by what was sent.
    const std::size_t least = type.elementKind == ElementKind::String ? 1 : 5;
    if (count > Remaining() / least) {
        Fail("an array of " + std::to_string(count) + " elements in " + std::to_string(Remaining()) + " bytes");
    }
    _steps += count;
    // Done once, before an element's address is taken. References waiting in the slots hold such
    // addresses, so another resize would leave them pointing to the wrong place.
    type.resize(target, count);
    std::size_t index = 0;
    while (index < length) {
        RecordType item = NextRecord();
        if (std::int64_t nulls = NullRun(item)) {
            if (static_cast<std::uint64_t>(nulls) > length - index) Fail("null run past the end of the array");
            // Class elements are held by value and cannot be null. A null string within the count
            // is passed over and stays as resize left it.
            if (type.elementKind == ElementKind::Class && index < count) {
                Fail("element " + std::to_string(index) + " of " + type.name + " is null");
            }
            index += static_cast<std::size_t>(nulls);
            continue;
        }
        // Beyond a list's size nulls are accepted: with length 4 and size 3, one null may follow
        // the third element, but not a value.
        if (index >= count) Fail("element " + std::to_string(index) + " lies beyond the list's size " + std::to_string(count));
        void* slot = type.element(target, index);
        if (type.elementKind == ElementKind::String) {
            ReadStringFrom(item, slot, false);
        } else {
            ReadClassValueFrom(item, *type.elementType, slot);
        }
        ++index;
    }
}

// Takes an object that stands by itself between others. If a member is waiting for its id, it is
// read into that member's place; otherwise it is skipped.
void NrbfReader::ReadTopLevel(RecordType record) {
    if (record == RecordType::BinaryObjectString) {
        std::int32_t id = ReadInt32();
        RegisterString(id, ReadLengthPrefixed());
        return;
    }
    if (!IsClassRecord(record) && !IsArrayRecord(record)) {
        --_at;
        Fail("unexpected " + std::string(Name(record)) + " record between objects");
    }
    std::int32_t id = ReadInt32();
    if (id == 0) Fail("object id 0");
    Slot& slot = SlotOf(id);
    if (slot.state != SlotState::Pending) {
        // Nothing known refers to it (or only a member this build skips): read past it.
        Claim(id);
        if (IsClassRecord(record)) {
            SkipClassBody(MetadataOf(record, id));
        } else {
            SkipArrayBody(record);
        }
        return;
    }
    // Marked before the body is read, so a reference from inside back to this object is refused.
    slot.state = SlotState::Object;
    --_unresolved;
    const TypeInfo& type = *slot.type;
    void* target = slot.target;
    std::int32_t listSize = slot.listSize;
    if (IsClassRecord(record)) {
        ReadObjectRecord(record, id, type, target);
    } else {
        // The opposite case, a class record where an array is awaited, is refused in
        // ReadObjectRecord.
        if (type.shape != TypeShape::Array) Fail("an array where a " + type.name + " was expected");
        ReadArrayRecord(record, type, target, listSize);
    }
}

void NrbfReader::SkipValue(const MemberType& type) {
    ++_steps;
    if (type.binaryType == BinaryType::Primitive) {
        SkipPrimitive(type.primitive);
    } else {
        SkipRecord(NextRecord());
    }
}

// FixedSize gives 0 for the types of varying length, and these are then told apart one by one.
void NrbfReader::SkipPrimitive(PrimitiveType type) {
    if (int size = FixedSize(type)) {
        Need(size);
        _at += size;
    } else if (type == PrimitiveType::Char) {
        std::uint8_t lead = ReadByte();
        // A character is stored as UTF-8, so its first byte tells how many follow: 41 none, C3
        // one, E2 two, F0 three. A byte such as 80 cannot come first and gives 4, the mark for an
        // error.
        std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 4;
        if (extra == 4) Fail("invalid character");
        Need(extra);
        _at += extra;
    } else if (type == PrimitiveType::Decimal) {
        // A decimal is stored as text with its length in front.
        ReadLengthPrefixed();
    } else {
        Fail("a " + std::string(Name(type)) + " cannot be a member value");
    }
}

// Steps over a value without storing it, but still notes ids, strings and class information,
// because later records may refer to them.
void NrbfReader::SkipRecord(RecordType record) {
    switch (record) {
        case RecordType::BinaryObjectString: {
            std::int32_t id = ReadInt32();
            RegisterString(id, ReadLengthPrefixed());
            return;
        }
        // The reference is not noted as waiting, so the object it names may come later and be
        // skipped, and it is not counted as unresolved.
        case RecordType::MemberReference: ReadInt32(); return;
        case RecordType::ObjectNull: return;
        case RecordType::MemberPrimitiveTyped: SkipPrimitive(ReadPrimitiveType()); return;
        default: break;
    }
    if (IsClassRecord(record)) {
        std::int32_t id = ReadInt32();
        Claim(id);
        if (++_depth > MAX_DEPTH) Fail("objects nested deeper than " + std::to_string(MAX_DEPTH));
        SkipClassBody(MetadataOf(record, id));
        --_depth;
    } else if (IsArrayRecord(record)) {
        std::int32_t id = ReadInt32();
        Claim(id);
        if (++_depth > MAX_DEPTH) Fail("objects nested deeper than " + std::to_string(MAX_DEPTH));
        SkipArrayBody(record);
        --_depth;
    } else {
        --_at;
        Fail("unexpected " + std::string(Name(record)) + " record as a value");
    }
}

void NrbfReader::SkipClassBody(std::int32_t index) {
    // By index: skipping nested records adds metadata, but a deque keeps this reference valid.
    const Metadata& metadata = Parsed(index);
    for (const MemberType& type : metadata.types) SkipValue(type);
}

// Follows ReadArrayRecord's way through the data but allocates nothing, so an array of records
// needs no check of its length beforehand.
void NrbfReader::SkipArrayBody(RecordType record) {
    ArrayHeader header = ReadArrayHeader(record);
    std::size_t length = static_cast<std::size_t>(header.length);
    if (header.element.binaryType == BinaryType::Primitive) {
        if (int size = FixedSize(header.element.primitive)) {
            Need(length * static_cast<std::size_t>(size));
            _at += length * static_cast<std::size_t>(size);
        } else {
            // Variable-size elements: each takes at least a byte, so the loop ends with the data.
            if (length > Remaining()) Fail("array longer than the data");
            _steps += length;
            for (std::size_t i = 0; i < length; ++i) SkipPrimitive(header.element.primitive);
        }
        return;
    }
    std::size_t index = 0;
    // Each round takes at least the byte of a record kind, so a length larger than the data ends
    // in an error and not in an endless loop.
    while (index < length) {
        RecordType item = NextRecord();
        if (std::int64_t nulls = NullRun(item)) {
            if (static_cast<std::uint64_t>(nulls) > length - index) Fail("null run past the end of the array");
            index += static_cast<std::size_t>(nulls);
        } else {
            SkipRecord(item);
            ++index;
        }
    }
}

}  // namespace BaseFramework::Nrbf
