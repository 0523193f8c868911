#pragma once
#include "data/serialize/SerialType.h"
#include "numbers/BigInt.h"

/// BigInt in a serialized graph: the platform's value type "BigInt" with the members value,
/// isNegative and isNull; an absent text is a null string. Include this header wherever a
/// described type holds a BigInt.
inline void DescribeSerial(BaseFramework::Nrbf::SerialClass<BigInt>& c) {
    c.Name("BigInt")
        .ValueType()
        .Field("value", &BigInt::value)
        .Field("isNegative", &BigInt::isNegative)
        .Field("isNull", &BigInt::isNull);
}
