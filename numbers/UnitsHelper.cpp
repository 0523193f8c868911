/*
 * Builds a table of number suffixes once and answers lookups by row index or by the index's
 * decimal text. The constructor fills both containers through InitData, so a caller of GetInstace
 * gets a complete table. Lookups return views into the stored strings, so running InitData again
 * leaves earlier views dangling.
 */
#include "numbers/UnitsHelper.h"

UnitsHelper& UnitsHelper::GetInstace() {
    static UnitsHelper instance;
    return instance;
}

UnitsHelper::UnitsHelper() { InitData(); }

void UnitsHelper::InitData() {
    unitsDic.clear();
    unitsDic.reserve(RowNum);
    _byIndex.clear();
    _byIndex.reserve(RowNum);
    static constexpr const char* NAMED[] = {"", "K", "M", "B", "T"};
    for (int n = 0; n < RowNum; ++n) {
        std::string unit;
        if (n < 5) {
            unit = NAMED[n];
        } else {
            // Two letters count in base 26 from row 5: n = 31 gives m = 26 and "ba", n = 524 gives
            // m = 519 = 19 * 26 + 25 and "tz".
            const int m = n - 5;
            unit += static_cast<char>('a' + m / 26);
            unit += static_cast<char>('a' + m % 26);
        }
        // The shipped table has this one row with a trailing space; texts on screen depend on it.
        if (n == 14) unit = "aj ";
        // The map takes its copy first, because the next line moves the string away.
        unitsDic.emplace(std::to_string(n), unit);
        _byIndex.push_back(std::move(unit));
    }
}

std::optional<std::string_view> UnitsHelper::GetUnit(int key) const {
    if (key < 0 || static_cast<size_t>(key) >= _byIndex.size()) return std::nullopt;
    return std::string_view(_byIndex[static_cast<size_t>(key)]);
}

std::optional<std::string_view> UnitsHelper::GetUnit(std::string_view key) const {
    auto it = unitsDic.find(std::string(key));
    if (it == unitsDic.end()) return std::nullopt;
    return std::string_view(it->second);
}
