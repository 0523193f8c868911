#include "data/player/PlayerDataInfo.h"

void PlayerDataInfo::Save() {
    std::string& text = SaveScratch();
    SerializeTo(text);
    engine::KeyValueStore::Default().SetString(prefsKey, text);
}

std::string& PlayerDataInfo::SaveScratch() {
    static std::string text;
    return text;
}

// A damaged or foreign entry must not keep the game from starting: the record starts over, and
// the old text stays in the store (and reaches the file at the next flush) for recovery by hand.
void PlayerDataInfo::KeepUnreadable(const std::string& key, const char* why) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    const std::string backup = UnreadableKey(key);
    const std::string text = store.GetString(key);
    if (!text.empty()) store.SetString(backup, text);
    BaseFramework::Log::E("PlayerData", "{0} cannot be read ({1}); its text is kept under {2}, the record starts from its defaults",
                          key, why, backup);
}

std::string PlayerDataInfo::UnreadableKey(const std::string& key, const engine::KeyValueStore& store) {
    const std::string first = key + BACKUP_SUFFIX;
    if (!store.HasKey(first)) return first;
    for (int n = 2;; ++n)
        if (std::string next = first + std::to_string(n); !store.HasKey(next)) return next;
}

bool PlayerDataInfo::IsSoundAmount(const BigInt& amount) {
    if (!amount.value || amount.isNull || amount.isNegative) return false;
    const std::string& text = *amount.value;
    return !text.empty() && text.size() <= MAX_AMOUNT_DIGITS && text.find_first_not_of("0123456789") == std::string::npos;
}

// A stored amount is read as its text stands, and arithmetic on a text that is not digits makes
// more nonsense ("12abc" became "22863a\\^" after one payment). A negative amount's nearest sound
// value is 0; an amount that is not a number has none, and the caller says what stands in.
BigInt PlayerDataInfo::CheckedAmount(const BigInt& amount, const char* what, const BigInt& replacement) {
    if (IsSoundAmount(amount)) return amount;
    std::string shown = "no number";
    if (amount.value) {
        const std::string& text = *amount.value;
        shown.assign(amount.isNegative ? "'-" : "'");
        shown.append(text, 0, 40);
        shown += text.size() > 40 ? "…' (" + std::to_string(text.size()) + " characters)" : "'";
    }
    BaseFramework::Log::W("PlayerData", "{0} {1} is not a sound amount; {2} is used", what, shown, replacement.ToString());
    return replacement;
}
