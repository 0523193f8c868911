#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/SystemLanguage.h"

/// The language table: texts by integer key, loaded once at start-up from "Language/" + the
/// language's name. Main thread only.
class LocalizationManager {
public:
    /// The language in use; its name is the language file's name.
    static inline engine::SystemLanguage language = engine::SystemLanguage::English;

    /// Field separator of a language file line (U+0002).
    static constexpr std::string_view STX = "\x02";
    /// Backslash-t in a stored text, handed out as the ideographic space U+3000.
    static constexpr std::string_view oldSJ = "\\t";
    static constexpr std::string_view newSJ = "\xE3\x80\x80";
    /// Backslash-n in a stored text, handed out as a line feed.
    static constexpr std::string_view oldHH = "\\n";
    static constexpr std::string_view newHH = "\n";
    /// The line separators of a language file.
    static inline const std::vector<std::string> sep = {"\r\n"};

    /// The single instance, made on first use with an empty table.
    static LocalizationManager& Instance();

    /// Chooses the language (English) and loads its file; called once by the application's
    /// initialisation.
    void InitLanguage();
    /// Loads the file of the current `language` and reads it. A missing file is logged, recorded
    /// as a content fault and leaves the table as it was.
    void LoadLanguageConfig();
    /// Replaces the table with the entries of a language file's bytes (`file` names it in
    /// messages). A line without the field separator, a key that is not an integer or a repeated
    /// key throws std::runtime_error naming the line (and records a content fault when `file` is
    /// given); the entries before that line stay. Invalid UTF-8 reads as U+FFFD, with one warning
    /// naming the first damaged line.
    void Read(std::string_view content, std::string_view file = {});
    /// The text of the key with backslash-t and backslash-n turned into U+3000 and a line feed;
    /// "" after the error line "Key not exits:<key>" when the key is not in the table.
    std::string Get(int key) const;
    /// Get written over `out`, whose room is kept: nothing is allocated while the text fits.
    void GetTo(int key, std::string& out) const;

    /// Raw texts by key, as read from the file.
    std::unordered_map<int, std::string> stringDict;

private:
    LocalizationManager() = default;
};
