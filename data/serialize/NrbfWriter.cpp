#include "data/serialize/NrbfWriter.h"

#include <algorithm>
#include <stdexcept>

#include "core/util/Utf8.h"

namespace BaseFramework::Nrbf {

namespace {
// Past this many distinct strings a graph's strings are looked up by hash instead of in order.
constexpr std::size_t LINEAR_STRINGS = 16;
}

NrbfWriter& NrbfWriter::ForThisThread() {
    thread_local NrbfWriter writer;
    return writer;
}

void NrbfWriter::GrowBuffer(std::size_t size) {
    _buffer.resize(std::max(_buffer.size() * 2, _length + size + 256));
}

void NrbfWriter::Reset() {
    _length = 0;
    _nextId = 1;
    _libraryId = 0;
    _previousIsString = false;
    _previousString = {};
    _previousId = 0;
    _strings.clear();
    _stringIndex.clear();
    _metadataIds.clear();
    _deferred.clear();
    _repaired.clear();
}

void NrbfWriter::WriteGraph(const TypeInfo& rootType, const void* root) {
    Reset();
    PutByte(RecordType::SerializedStreamHeader);
    PutInt32(1);   // root id
    PutInt32(-1);  // header id: no headers
    PutInt32(1);   // major version
    PutInt32(0);   // minor version
    std::int32_t rootId = _nextId++;
    rootType.writeRecord(*this, rootType, root, rootId);
    // Referenced objects follow in the order they were first referenced; writing one may
    // reference more, which go to the back of the queue.
    for (std::size_t next = 0; next < _deferred.size(); ++next) {
        Deferred item = _deferred[next];
        item.type->writeRecord(*this, *item.type, item.object, item.id);
    }
    PutByte(RecordType::MessageEnd);
}

void NrbfWriter::WriteLibrary() {
    // The formatter gives the library an id from the same counter as the objects.
    _libraryId = _nextId++;
    _previousIsString = false;
    PutByte(RecordType::BinaryLibrary);
    PutInt32(_libraryId);
    PutLengthPrefixed(LibraryAssemblyName());
}

void NrbfWriter::PutLengthPrefixed(std::string_view text) {
    if (text.size() > 0x7FFFFFFF) throw std::length_error("string too long for a record");
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        PutByte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    PutByte(static_cast<std::uint8_t>(length));
    PutRaw(text.data(), text.size());
}

std::int32_t NrbfWriter::FindString(std::string_view text) const {
    if (!_stringIndex.empty()) {
        auto found = _stringIndex.find(text);
        return found == _stringIndex.end() ? 0 : found->second;
    }
    for (const auto& [known, id] : _strings) {
        if (known == text) return id;
    }
    return 0;
}

void NrbfWriter::AddString(std::string_view text, std::int32_t id) {
    if (!_stringIndex.empty()) {
        _stringIndex.emplace(text, id);
        return;
    }
    _strings.emplace_back(text, id);
    if (_strings.size() > LINEAR_STRINGS) {
        _stringIndex.reserve(64);
        for (const auto& entry : _strings) _stringIndex.insert(entry);
        _strings.clear();
    }
}

void NrbfWriter::WriteString(std::string_view text) {
    // A peer decodes string records strictly and refuses the whole stream over one ill-formed
    // sequence (a text cut inside a character, say). Its own writer can only ever produce
    // well-formed text, encoding what it cannot represent as U+FFFD, so that is what we write;
    // texts repaired alike are shared like any equal texts.
    if (!Utf8::IsValid(text)) text = _repaired.emplace_back(Utf8::Repair(text));
    // The platform shares equal string objects; a graph built from the same literals shares
    // equal texts, so texts are shared here by value.
    if (_previousIsString && _previousString == text) {
        PutByte(RecordType::MemberReference);
        PutInt32(_previousId);
        return;
    }
    // An id is spent on every lookup, found or not, just as the formatter's counter moves.
    std::int32_t id = _nextId++;
    std::int32_t known = FindString(text);
    if (known != 0) {
        PutByte(RecordType::MemberReference);
        PutInt32(known);
        id = known;
    } else {
        AddString(text, id);
        PutByte(RecordType::BinaryObjectString);
        PutInt32(id);
        PutLengthPrefixed(text);
    }
    _previousIsString = true;
    _previousString = text;
    _previousId = id;
}

void NrbfWriter::WriteNulls(std::int64_t count) {
    if (count <= 0) return;
    if (count == 1) {
        PutByte(RecordType::ObjectNull);
    } else if (count < 256) {
        PutByte(RecordType::ObjectNullMultiple256);
        PutByte(static_cast<std::uint8_t>(count));
    } else {
        PutByte(RecordType::ObjectNullMultiple);
        PutInt32(static_cast<std::int32_t>(count));
    }
}

void NrbfWriter::WriteInline(const TypeInfo& type, const void* object) {
    // Value types get a negative id that is never referenced.
    std::int32_t id = -(_nextId++);
    type.writeRecord(*this, type, object, id);
}

void NrbfWriter::WriteReference(const TypeInfo& type, const void* object) {
    std::int32_t id = _nextId++;
    _previousIsString = false;
    PutByte(RecordType::MemberReference);
    PutInt32(id);
    _deferred.push_back({&type, object, id});
}

void NrbfWriter::WriteRecordHeader(const TypeInfo& type, std::int32_t id) {
    if (type.needsLibrary) EnsureLibrary();
    for (const auto& [known, metadataId] : _metadataIds) {
        if (known == &type) {
            PutByte(RecordType::ClassWithId);
            PutInt32(id);
            PutInt32(metadataId);
            return;
        }
    }
    PutByte(type.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    PutInt32(id);
    std::size_t at = _length;
    PutRaw(type.metadata.data(), type.metadata.size());
    for (std::uint32_t offset : type.libraryPatches) std::memcpy(_buffer.data() + at + offset, &_libraryId, 4);
    _metadataIds.emplace_back(&type, id);
}

}  // namespace BaseFramework::Nrbf
