/*
 * Loads a language file into a table of texts by integer key and hands the texts out with their
 * escape marks expanded. InitLanguage sets the language and LoadLanguageConfig derives the file
 * path from it, then passes the bytes to Read. Read splits them into lines, repairs each line's
 * UTF-8, parses the key and stores the raw text in stringDict. Escapes are expanded at lookup in
 * GetTo, on a copy, so the table keeps the texts as read. A malformed line throws out of Read
 * through both callers, while a missing file only logs and reports.
 */
#include "data/language/LocalizationManager.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace {

// Invalid UTF-8 becomes U+FFFD, one per offending byte, so a damaged file still shows as text
// and never hands broken sequences to the glyph renderer.
std::string DecodeUtf8(std::string_view bytes, bool& replaced) {
    static constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    replaced = false;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        // These bounds apply to the second byte only; later bytes take 80 to BF. Narrowing them
        // rejects overlong forms after E0 and F0, surrogates after ED and values past U+10FFFF
        // after F4.
        unsigned char low = 0x80, high = 0xBF;
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF) length = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) low = 0xA0;
            if (b0 == 0xED) high = 0x9F;  // no surrogate halves
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) low = 0x90;
            if (b0 == 0xF4) high = 0x8F;
        }
        // A length of 0 marks a byte that cannot start a character. The size test comes first so
        // that the loop never reads past the end.
        bool valid = length > 0 && i + length <= bytes.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) valid = false;
        }
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(REPLACEMENT);
            replaced = true;
            // Steps one byte, not the whole expected length, so intact characters after a broken
            // start survive: E2 82 41 gives two U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

// A decimal integer with optional surrounding blanks and sign, as a designer would write it.
bool ParseKey(std::string_view field, int& key) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed by hand.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return false;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), key);
    // Requiring the whole field to be consumed rejects "12x"; ec rejects numbers outside the range
    // of int.
    return ec == std::errc() && end == field.data() + field.size();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // The search resumes behind the inserted text, so a replacement is never scanned again.
        // `from` must not be empty, or the loop would not end.
        at = text.find(from, at + to.size());
    }
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

void LocalizationManager::InitLanguage() {
    engine::SystemLanguage chosen = engine::SystemLanguage::English;
    const std::string_view name = engine::SystemLanguageName(chosen);
    if (name != "English" && name != "Chinese") chosen = engine::SystemLanguage::English;
    language = chosen;
    LoadLanguageConfig();
}

void LocalizationManager::LoadLanguageConfig() {
    const std::string path = "Language/" + std::string(engine::SystemLanguageName(language));
    auto* asset = engine::World::Current().GetResources().Load<engine::TextAsset>(path);
    if (!asset) {
        engine::EngineLog::Error("[LocalizationManager] language file not found: " + path);
        engine::ContentFaults::Report(path + ": the language file is missing");
        return;
    }
    Read(asset->bytes, path);
}

void LocalizationManager::Read(std::string_view content, std::string_view file) {
    stringDict.clear();
    const std::string where = file.empty() ? std::string("language file") : std::string(file);
    // A malformed line ends the load; with a file name it is a content fault of the install.
    auto fail = [&](int at, const std::string& why) {
        std::string detail = where + ": line " + std::to_string(at) + ": " + why;
        if (!file.empty()) engine::ContentFaults::Report(detail);
        throw std::runtime_error("[LocalizationManager] " + detail);
    };
    int firstDamaged = 0, damaged = 0;
    // Lines are split on the raw bytes: a line end is plain ASCII and never part of a sequence,
    // so each line decodes on its own and a damaged one can be named.
    size_t start = 0;
    int lineNumber = 0;
    // Equality is allowed so that a file ending in a separator gets one last, empty pass, which
    // stores nothing and leaves through the break.
    while (start <= content.size()) {
        size_t end = content.size();
        size_t sepLength = 0;
        for (const std::string& s : sep) {
            size_t at = content.find(s, start);
            // The nearest separator wins; on a tie, the one listed first in sep.
            if (at != std::string_view::npos && at < end) {
                end = at;
                sepLength = s.size();
            }
        }
        // Empty lines count too, so reported numbers match the file.
        ++lineNumber;
        if (end > start) {
            bool replaced = false;
            const std::string text = DecodeUtf8(content.substr(start, end - start), replaced);
            if (replaced && damaged++ == 0) firstDamaged = lineNumber;
            const std::string_view line(text);
            const size_t first = line.find(STX);
            // fail always throws, so `first` is a real position below.
            if (first == std::string_view::npos) fail(lineNumber, "no field separator");
            int key = 0;
            if (!ParseKey(line.substr(0, first), key)) fail(lineNumber, "key is not an integer");
            std::string_view value = line.substr(first + STX.size());
            // Text after a second separator is dropped: key 7, "Hi", "note" stores just "Hi" under
            // 7.
            if (size_t second = value.find(STX); second != std::string_view::npos) value = value.substr(0, second);
            if (!stringDict.emplace(key, std::string(value)).second)
                fail(lineNumber, "key " + std::to_string(key) + " occurs twice");
        }
        // No separator was found, so this was the last line; without the break, start would stay
        // at the end and loop forever.
        if (sepLength == 0) break;
        start = end + sepLength;
    }
    if (damaged > 0) {
        std::string more = damaged > 1 ? " (and " + std::to_string(damaged - 1) + " more lines)" : "";
        engine::EngineLog::Warning("[LocalizationManager] " + where + ": line " + std::to_string(firstDamaged) +
                                   ": invalid UTF-8, shown as U+FFFD" + more);
    }
}

std::string LocalizationManager::Get(int key) const {
    std::string text;
    GetTo(key, text);
    return text;
}

void LocalizationManager::GetTo(int key, std::string& out) const {
    out.clear();
    auto it = stringDict.find(key);
    if (it == stringDict.end()) {
        engine::EngineLog::Error("Key not exits:" + std::to_string(key));
        return;
    }
    out.assign(it->second);
    // Each two-byte mark becomes three bytes here, so the result can be longer than the stored
    // text.
    ReplaceAll(out, oldSJ, newSJ);
    ReplaceAll(out, oldHH, newHH);
}
