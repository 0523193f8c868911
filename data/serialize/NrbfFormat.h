#pragma once
#include <cstdint>
#include <string_view>

// Constants of the published binary object format (record kinds, member and primitive types).
namespace BaseFramework::Nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// BinaryArray's shape byte; only the plain single-dimension form is written or read.
constexpr std::uint8_t BINARY_ARRAY_SINGLE = 0;

/// The core library's assembly name, as generic arguments from it are qualified.
constexpr std::string_view CORE_LIBRARY = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// "Int32", "ClassWithId" ...: names for messages.
std::string_view Name(RecordType type);
std::string_view Name(BinaryType type);
std::string_view Name(PrimitiveType type);

/// Bytes of one value of a fixed-size primitive; 0 for Char, Decimal, String and Null.
int FixedSize(PrimitiveType type);

}  // namespace BaseFramework::Nrbf
