#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/serialize/SerialTypeInfo.h"

static_assert(std::endian::native == std::endian::little, "the format is little-endian; values are copied as they are");

namespace BaseFramework::Nrbf {

/// Writes one object graph record by record the way the platform's formatter does: the same
/// records in the same order, the same object ids, libraries and shared strings, so that the
/// same graph gives the same bytes on either side. Reused between graphs: it keeps its buffers.
class NrbfWriter {
public:
    /// Writes the whole graph of root (an object of the described type) into Bytes().
    void WriteGraph(const TypeInfo& rootType, const void* root);
    /// The bytes of the last graph; valid until the next WriteGraph.
    std::span<const std::uint8_t> Bytes() const { return {_buffer.data(), _length}; }

    /// The writer of the calling thread, for callers that want its buffers kept warm.
    static NrbfWriter& ForThisThread();

    // Used by the type descriptions while a graph is written.

    /// A string member or element: a new string record, or a reference to the equal one before.
    /// Ill-formed UTF-8 is written repaired (U+FFFD per maximal ill-formed subsequence).
    void WriteString(std::string_view text);
    /// A null member or element.
    void WriteNull() { PutByte(RecordType::ObjectNull); }
    /// count null array elements in the formatter's run-length records.
    void WriteNulls(std::int64_t count);
    /// A member of a value type: the record inline, under an id of its own.
    void WriteInline(const TypeInfo& type, const void* object);
    /// A member or element of a reference type: a reference now, the record after the current one.
    void WriteReference(const TypeInfo& type, const void* object);
    /// The record header (class information and member types, or a reference to them) of a
    /// class or list record; the member values follow.
    void WriteRecordHeader(const TypeInfo& type, std::int32_t id);
    /// The library record, before the first record that needs it.
    void EnsureLibrary() {
        if (_libraryId == 0) WriteLibrary();
    }
    /// The id of the library record (0 before it is written).
    std::int32_t LibraryId() const { return _libraryId; }

    /// One byte.
    void PutByte(std::uint8_t value) { *Grow(1) = value; }
    /// A record's type byte.
    void PutByte(RecordType type) { PutByte(static_cast<std::uint8_t>(type)); }
    /// Little-endian, as every number in the format.
    void PutInt32(std::int32_t value) { std::memcpy(Grow(4), &value, 4); }
    /// Raw bytes (primitive values are stored as the machine holds them: little-endian).
    void PutRaw(const void* data, std::size_t size) {
        if (size > 0) std::memcpy(Grow(size), data, size);
    }
    /// The zero bytes of unused list capacity.
    void PutZeros(std::size_t size) {
        if (size > 0) std::memset(Grow(size), 0, size);
    }
    /// A length-prefixed string: 7-bit groups of the byte length, then the bytes.
    void PutLengthPrefixed(std::string_view text);

private:
    std::uint8_t* Grow(std::size_t size) {
        if (_length + size > _buffer.size()) GrowBuffer(size);
        std::uint8_t* at = _buffer.data() + _length;
        _length += size;
        return at;
    }
    void GrowBuffer(std::size_t size);
    void Reset();
    void WriteLibrary();
    std::int32_t FindString(std::string_view text) const;
    void AddString(std::string_view text, std::int32_t id);

    struct Deferred {
        const TypeInfo* type;
        const void* object;
        std::int32_t id;
    };

    std::vector<std::uint8_t> _buffer;
    std::size_t _length = 0;
    std::int32_t _nextId = 1;
    std::int32_t _libraryId = 0;
    // The formatter hands out the id of the object it met last without spending a new one.
    bool _previousIsString = false;
    std::string_view _previousString;
    std::int32_t _previousId = 0;
    std::vector<std::pair<std::string_view, std::int32_t>> _strings;   // few: searched in order
    std::unordered_map<std::string_view, std::int32_t> _stringIndex;  // many: hashed
    std::vector<std::pair<const TypeInfo*, std::int32_t>> _metadataIds;
    std::vector<Deferred> _deferred;
    std::deque<std::string> _repaired;  // repaired texts of this graph; the views above point in
};

}  // namespace BaseFramework::Nrbf
