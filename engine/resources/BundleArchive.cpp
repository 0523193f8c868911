/*
 * Packs a bundle into one string of bytes and unpacks it again. Write puts a fixed header first,
 * then a table of names, offsets and sizes, then the files' bytes back to back in table order.
 * Read walks the same fields in the same order and accepts only an archive whose table and data
 * are both used up exactly, so the field order must change on both sides together.
 */
#include "engine/resources/BundleArchive.h"

#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace engine {
namespace {

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out.append(text);
}

// Reads little-endian fields from a span, remembering the first overrun instead of throwing.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}
    bool Ok() const { return _ok; }
    size_t Position() const { return _at; }
    uint64_t Uint(int size) {
        if (!Need(static_cast<size_t>(size))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(_bytes[_at + i])) << (8 * i);
        _at += static_cast<size_t>(size);
        return v;
    }
    std::string Text() {
        uint64_t size = Uint(4);
        if (!Need(size)) return {};
        std::string text(_bytes.substr(_at, size));
        _at += size;
        return text;
    }

private:
    // _at never passes the end, so the subtraction cannot wrap, and a huge n is refused where _at
    // + n might overflow. Once _ok is false it stays so, and later reads give 0 or empty text.
    bool Need(uint64_t n) {
        if (_ok && n <= _bytes.size() - _at) return true;
        _ok = false;
        return false;
    }
    std::string_view _bytes;
    size_t _at = 0;
    bool _ok = true;
};

}  // namespace

// Walks the parts between slashes. A trailing slash fails too: for "a/" the second pass starts at
// the end and finds an empty part.
bool BundleArchive::IsSafeName(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string BundleArchive::Write() const {
    std::string table;
    PutText(table, name);
    PutU32(table, static_cast<uint32_t>(dependencies.size()));
    for (const std::string& d : dependencies) PutText(table, d);
    PutU32(table, static_cast<uint32_t>(files.size()));
    // Offsets count from the start of the data, not of the archive: files of 5 and 3 bytes get 0
    // and 5.
    uint64_t offset = 0;
    for (const auto& [path, bytes] : files) {
        PutText(table, path);
        PutU64(table, offset);
        PutU64(table, bytes.size());
        offset += bytes.size();
    }
    std::string out(MAGIC, sizeof MAGIC);
    PutU32(out, VERSION);
    PutU32(out, static_cast<uint32_t>(table.size()));
    out += table;
    for (const auto& entry : files) out += entry.second;
    return out;
}

std::optional<BundleArchive> BundleArchive::Read(std::string_view bytes, std::string& error) {
    // The header is 12 bytes: 4 of magic, 4 of version, 4 of table size. The length test comes
    // first so that memcmp and the subtraction below stay in range.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "not an asset bundle archive";
        return std::nullopt;
    }
    Reader head(bytes.substr(4, 8));
    uint64_t version = head.Uint(4);
    uint64_t tableSize = head.Uint(4);
    if (version != VERSION) {
        error = "archive version " + std::to_string(version) + " (this build reads " + std::to_string(VERSION) + ")";
        return std::nullopt;
    }
    if (tableSize > bytes.size() - 12) {
        error = "the table runs past the end of the archive";
        return std::nullopt;
    }
    std::string_view data = bytes.substr(12 + tableSize);
    Reader table(bytes.substr(12, tableSize));
    BundleArchive archive;
    archive.name = table.Text();
    uint64_t dependencyCount = table.Uint(4);
    // Ok ends the loop at the first overrun, so a count far larger than the table cannot keep it
    // running.
    for (uint64_t i = 0; table.Ok() && i < dependencyCount; ++i) archive.dependencies.push_back(table.Text());
    uint64_t fileCount = table.Uint(4);
    std::unordered_set<std::string> seen;
    uint64_t expectedOffset = 0;
    for (uint64_t i = 0; table.Ok() && i < fileCount; ++i) {
        std::string path = table.Text();
        uint64_t offset = table.Uint(8);
        uint64_t size = table.Uint(8);
        // A failed read may leave path empty, which IsSafeName would report as an unsafe name;
        // leaving here gives the cut-short error instead.
        if (!table.Ok()) break;
        if (!IsSafeName(path)) {
            error = "unsafe file name '" + path + "'";
            return std::nullopt;
        }
        if (!seen.insert(path).second) {
            error = "a second file named '" + path + "'";
            return std::nullopt;
        }
        // Entries lie back to back in table order, so a size that overruns is caught here.
        if (offset != expectedOffset || size > data.size() || offset > data.size() - size) {
            error = "the bytes of '" + path + "' run past the end of the archive";
            return std::nullopt;
        }
        // The checks above keep this sum within data.size(); the next file must start exactly
        // here.
        expectedOffset = offset + size;
        archive.files.emplace_back(std::move(path), std::string(data.substr(offset, size)));
    }
    if (!table.Ok() || table.Position() != tableSize) {
        error = "the table is cut short or has bytes left over";
        return std::nullopt;
    }
    if (expectedOffset != data.size()) {
        error = "bytes left over after the last file";
        return std::nullopt;
    }
    return archive;
}

}  // namespace engine
