#pragma once
#include <string>
#include <string_view>

/// How the game writes its unit-formatted numbers (gold, prices, rewards, floating texts), one
/// choice for the whole process: the unit suffixes ("1.2K", the default), scientific ("1.23e3")
/// or every digit in groups of three ("1,234"). Numbers below 1000 read the same in all three.
/// Safe to read from any thread.
class NumberFormat {
public:
    enum class Notation : int { Units = 0, Scientific = 1, Digits = 2 };

    NumberFormat() = delete;

    static Notation Current();
    /// Sets the notation; a value outside the three falls back to the unit suffixes.
    static void Set(Notation notation);

    /// The digit text (most significant first, no sign; "" reads as "0") in the current notation.
    static std::string Format(std::string_view digits);
    /// The same in a given notation.
    static std::string Format(std::string_view digits, Notation notation);
    /// Three significant digits, truncated, and the power of ten: "1.23e3", "9.99e20".
    static std::string Scientific(std::string_view digits);
    /// Every digit, "," between groups of three: "1,234,567".
    static std::string Grouped(std::string_view digits);
};
