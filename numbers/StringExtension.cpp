/*
 * Hands number texts to BigInt, which does the parsing and the formatting.
 */
#include "numbers/StringExtension.h"

BigInt StringExtension::ToBigInt(std::string_view self) { return BigInt(self); }

std::string StringExtension::ToUnitFormat(std::string_view self) { return BigInt(self).ToUnitFormat(); }
