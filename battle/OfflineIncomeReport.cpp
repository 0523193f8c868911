#include "battle/OfflineIncomeReport.h"

#include <cmath>

#include "numbers/DigitGroups.h"

// Cut, not rounded, to two places: the receipt multiplies the volleys by the attack power and cuts
// the damage to whole points, so a shown figure above the real one would promise gold never paid.
std::string OfflineIncomeReport::VolleysText(float volleys) {
    if (!(volleys > 0)) return "0";
    if (volleys >= 10000.0f) return (BigInt(1) * volleys).ToUnitFormat();
    const auto hundredths = static_cast<long long>(std::floor(static_cast<double>(volleys) * 100.0));
    std::string text = DigitGroups::Group(std::to_string(hundredths / 100));
    const auto cents = static_cast<int>(hundredths % 100);
    if (cents == 0) return text;
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10) text += static_cast<char>('0' + cents % 10);
    return text;
}
