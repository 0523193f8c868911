#pragma once
#include <string>
#include <string_view>

#include "numbers/BigInt.h"

/// The game's operations on texts that hold numbers (the framework's own text helpers are
/// BaseFramework::StringExtension).
class StringExtension {
public:
    StringExtension() = delete;
    /// The text parsed as a BigInt (an invalid text logs and gives zero).
    static BigInt ToBigInt(std::string_view self);
    /// The text parsed as a BigInt, in its unit-suffix short form.
    static std::string ToUnitFormat(std::string_view self);
};
