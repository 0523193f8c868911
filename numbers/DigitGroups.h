#pragma once
#include <string>
#include <string_view>

#include "numbers/BigInt.h"

/// Full-length number texts with their digits in groups of three ("1,234,567"), the long form
/// shown beside the unit-suffix short form.
class DigitGroups {
public:
    DigitGroups() = delete;

    static constexpr char SEPARATOR = ',';

    /// The digits grouped from the right; leading zeros are dropped ("007" → "7"), "" gives "0".
    static std::string Group(std::string_view digits);
    /// The value grouped, with "-" before a negative one ("0" for a value without text).
    static std::string Of(const BigInt& value);
};
