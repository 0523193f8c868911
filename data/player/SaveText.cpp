/*
 * Turns the store's entries into one line-based text and back. Write builds the body first,
 * because the line above it carries the body's SHA-256. Read takes the same parts in order (name
 * and version, checksum, count, entries) and returns a sentence in place of the entries at the
 * first one that does not fit. Read fills a map of its own, so a refused text never yields a
 * partial result.
 */
#include "data/player/SaveText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/crypto/Digest.h"

namespace {

using Entries = engine::KeyValueStore::Entries;

// The bytes are taken as unsigned: in a signed char a byte from 0x80 up would be negative, and c
// >> 4 would index before HEX. The '%' is escaped too, or a raw "%20" would read back as a space.
// "a b%" becomes "a%20b%25".
std::string Escape(std::string_view raw) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (unsigned char c : raw) {
        if (c > ' ' && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Upper case only, as Escape writes it: "%2F" reads, while "%2f" gets -1 and Unescape refuses the
// text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) return false;
            out += c;
            continue;
        }
        // Both digits must lie inside the text: for "%20" i + 2 is 2, below the size 3, while "%2"
        // is refused before anything past its end is read.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string HexOf(std::string_view bytes) {
    const auto digest = engine::Sha256(bytes);
    if (!digest) return "";
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : *digest) {
        out += HEX[b >> 4];
        out += HEX[b & 15];
    }
    return out;
}

// The next line of text from pos (without its '\n'); false when no whole line is left.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    const std::size_t end = text.find('\n', pos);
    // On false pos stays at the start of the unfinished line, which lets Read tell a cut-off end
    // from a complete one.
    if (end == std::string_view::npos) return false;
    line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

}  // namespace

std::string SaveText::Write(const Entries& entries) {
    std::string body = "entries " + std::to_string(entries.size()) + "\n";
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            body += "i " + Escape(key) + " " + std::to_string(*i) + "\n";
        } else if (const float* f = std::get_if<float>(&value)) {
            char number[48];
            // Nine significant digits are enough to get the same float back: 0.1f is written as
            // 0.100000001.
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(*f));
            body += "f " + Escape(key) + " " + number + "\n";
        } else {
            body += "s " + Escape(key) + " " + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    return std::string(MAGIC) + " " + std::to_string(VERSION) + "\nsha256 " + HexOf(body) + "\n" + body;
}

std::variant<Entries, std::string> SaveText::Read(std::string_view text) {
    std::size_t pos = 0;
    std::string_view line;
    const std::string head = std::string(MAGIC) + " ";
    if (!NextLine(text, pos, line) || line.substr(0, head.size()) != head)
        return std::string("it is not a save of this game (it does not begin with \"") + std::string(MAGIC) + "\")";
    const std::string_view version = line.substr(head.size());
    if (version != std::to_string(VERSION))
        return "it is a save of version " + std::string(version) + "; this game reads version " + std::to_string(VERSION);
    if (!NextLine(text, pos, line) || line.substr(0, 7) != "sha256 ") return std::string("it has no checksum line");
    // The checksum covers the rest of the text, count line included, and is compared before any of
    // it is parsed.
    const std::string_view body = text.substr(pos);
    if (line.substr(7) != HexOf(body))
        return std::string("its checksum does not match its contents: the file was changed or cut off");

    // A matching checksum is no proof of a well-formed body (it may have been written by hand).
    auto bad = [](std::size_t n) { return "entry line " + std::to_string(n) + " does not read"; };
    if (!NextLine(text, pos, line) || line.substr(0, 8) != "entries ") return std::string("it has no entry count");
    const std::string count(line.substr(8));
    char* end = nullptr;
    errno = 0;
    // strtoull accepts a leading '-' and wraps the value round instead of failing, so the sign is
    // tested apart; *end catches anything left after the digits.
    const unsigned long long expected = std::strtoull(count.c_str(), &end, 10);
    if (count.empty() || *end || errno || count[0] == '-') return std::string("its entry count does not read");
    Entries entries;
    for (std::size_t n = 1; NextLine(text, pos, line); ++n) {
        // Four bytes is the shortest entry: "s k " has a one-byte key and an empty text.
        if (line.size() < 4 || line[1] != ' ') return bad(n);
        // An escaped key holds no space, so the first one after the type ends the key.
        const std::size_t space = line.find(' ', 2);
        if (space == std::string_view::npos) return bad(n);
        std::string key, value;
        if (!Unescape(line.substr(2, space - 2), key) || key.empty()) return bad(n);
        // No key or text of the game's comes near these; an entry past them is no save of ours
        // and would only swell the store.
        if (key.size() > MAX_KEY_BYTES)
            return "entry line " + std::to_string(n) + " has a key longer than " + std::to_string(MAX_KEY_BYTES) + " bytes";
        const std::string rest(line.substr(space + 1));
        // Compared after unescaping, so "A" and "%41" count as the same key. Without this test
        // emplace would silently keep the first of the two.
        if (entries.count(key)) return "entry line " + std::to_string(n) + " repeats the key " + key;
        errno = 0;
        end = nullptr;
        switch (line[0]) {
            case 'i': {
                // Parsed wider than int so that the range can be tested: 3000000000 fits a long
                // long without setting errno, and only the limits refuse it.
                const long long v = std::strtoll(rest.c_str(), &end, 10);
                if (rest.empty() || *end || errno || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    return bad(n);
                entries.emplace(key, static_cast<int>(v));
                break;
            }
            case 'f': {
                // errno is not consulted here: strtof may set it for a very small float that Write
                // itself produced.
                const float v = std::strtof(rest.c_str(), &end);
                if (rest.empty() || *end) return bad(n);
                entries.emplace(key, v);
                break;
            }
            case 's':
                if (!Unescape(rest, value)) return bad(n);
                if (value.size() > MAX_ENTRY_BYTES) return "entry line " + std::to_string(n) + " holds more than 1 MiB";
                entries.emplace(key, value);
                break;
            default: return bad(n);
        }
    }
    // The loop also ends when text remains without a closing '\n'; pos then stands before the end.
    if (pos != text.size()) return std::string("its last line is cut off");
    if (entries.size() != expected)
        return "it holds " + std::to_string(entries.size()) + " entries where its count says " + count;
    return entries;
}
