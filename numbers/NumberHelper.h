#pragma once
#include <string>
#include <string_view>

/// Digit routines on decimal magnitudes: texts of '0'..'9', most significant first, no sign.
/// Every routine is reentrant and safe to call from any thread; results are fresh strings.
class NumberHelper {
public:
    NumberHelper() = delete;

    /// Sum text; the longer operand's leading zeros survive ("007" + "5" = "012"), "" + "" = "".
    static std::string Add(std::string_view num1, std::string_view num2);
    /// Sum text for num1 no shorter than num2 (digits of num2 beyond num1's length are not read).
    static std::string _add(std::string_view num1, std::string_view num2);

    /// Magnitude of num1 − num2 without leading zeros ("0" when equal); isnegative is set when
    /// num1 < num2.
    static std::string Sub(std::string_view num1, std::string_view num2, bool& isnegative);
    /// num1 − num2 for num1 not smaller than num2, without leading zeros; a zero difference is "".
    static std::string Sub(std::string_view num1, std::string_view num2);
    /// sum = Add(sum, num), written into sum's own text (no new text while its capacity lasts).
    static void AddTo(std::string& sum, std::string_view num);
    /// diff = Sub(diff, num) for diff numerically at least num, written into diff's own text.
    static void SubFrom(std::string& diff, std::string_view num);

    /// Product text without leading zeros; a zero product is "".
    static std::string Mut(std::string_view num1, std::string_view num2);

    /// Quotient truncated toward zero, without leading zeros ("0" when num1 < num2). A zero (or
    /// empty) divisor writes "除数不能为0" to the engine's error log and gives "0".
    static std::string Div(std::string_view num1, std::string_view num2);

    /// 1, 0 or −1 by numeric value; leading zeros are ignored and an empty text counts as zero.
    static int CompareTwoStringNum(std::string_view num1, std::string_view num2);
};
