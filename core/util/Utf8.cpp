#include "core/util/Utf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace BaseFramework::Utf8 {

Unit UnitAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return {};
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) return {1, true, b0};
    // The well-formed sequences (Unicode, table 3-7): the lead byte fixes the length and the
    // range of the second byte; every later byte is 80..BF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogate halves
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {1, false, 0xFFFD};  // a byte that never starts a character
    }
    // The maximal subpart: the lead and every continuation that still fits a well-formed
    // sequence form one ill-formed unit; the first byte that does not fit starts the next.
    std::size_t k = 1;
    for (; k < length && at + k < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) break;
        value = (value << 6) | (b & 0x3F);
    }
    if (k < length) return {k, false, 0xFFFD};
    return {length, true, value};
}

bool IsValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII runs are the common case.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        Unit unit = UnitAt(text, i);
        if (!unit.valid) return false;
        i += unit.length;
    }
    return true;
}

std::string Repair(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        Unit unit = UnitAt(text, i);
        if (unit.valid) {
            out.append(text.substr(i, unit.length));
        } else {
            out.append(REPLACEMENT);
        }
        i += unit.length;
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += UnitAt(text, i).length) ++count;
    return count;
}

std::size_t OffsetOf(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    for (; index > 0 && i < text.size(); --index) i += UnitAt(text, i).length;
    return i;
}

namespace {

// The C library's Unicode case tables, independent of the process's own locale; ASCII only
// when the system has no UTF-8 locale.
locale_t CaseLocale() {
    static locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
        return l;
    }();
    return locale;
}

template <typename Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        Unit unit = UnitAt(text, i);
        if (unit.valid) {
            Append(out, map(unit.codePoint));
        } else {
            out.append(text.substr(i, unit.length));
        }
        i += unit.length;
    }
    return out;
}

bool Encodable(wint_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    locale_t l = CaseLocale();
    if (!l) return c;
    wint_t mapped = towupper_l(static_cast<wint_t>(c), l);
    return Encodable(mapped) ? static_cast<char32_t>(mapped) : c;
}

char32_t ToLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    locale_t l = CaseLocale();
    if (!l) return c;
    wint_t mapped = towlower_l(static_cast<wint_t>(c), l);
    return Encodable(mapped) ? static_cast<char32_t>(mapped) : c;
}

std::string ToUpper(std::string_view text) { return MapText(text, [](char32_t c) { return ToUpper(c); }); }
std::string ToLower(std::string_view text) { return MapText(text, [](char32_t c) { return ToLower(c); }); }

}  // namespace BaseFramework::Utf8
