#pragma once
#include <string_view>

namespace engine {

/// Languages an application can run in; a language's name is the name its content files use.
enum class SystemLanguage : int {
    Chinese,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Unknown,
};

/// The language's name as content files spell it ("English"); "Unknown" outside the list.
constexpr std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

}  // namespace engine
