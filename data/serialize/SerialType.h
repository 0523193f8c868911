/*
 * Turns C++ types into the run-time type descriptions that drive the binary writer and reader.
 * Templates pick a codec for a member's type at compile time, and the result is stored as plain
 * function pointers and names in a TypeInfo, so the writer itself needs no templates. Each class,
 * list and array description is built on first use in a function-local static and afterwards
 * shared by address. Writing starts from the root's description: its writeRecord function emits
 * one record and hands referenced objects back to the writer, which queues them and later calls
 * their own writeRecord. Queued objects are held as bare pointers, so the graph must stay alive
 * and unchanged until WriteGraph returns.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/serialize/NrbfReader.h"
#include "data/serialize/NrbfWriter.h"
#include "core/util/SerialDateTime.h"

// How a C++ type plugs into the binary serialization. A class describes itself once, in a static
// member function (which may reach private members) or a free function found by argument lookup:
//
//     static void DescribeSerial(BaseFramework::Nrbf::SerialClass<MapBean>& c) {
//         c.Name("MapBean").Field("ID", &MapBean::ID).Field("GoldNum", &MapBean::GoldNum);
//     }
//
// Members are listed under the names, and in the order, that the platform's formatter writes:
// its own fields in declaration order, then the inherited ones (see InheritedField).
// Member types: bool, std::int32_t, std::int64_t, float, double, SerialDateTime, std::string,
// std::optional<std::string> (keeps null apart from ""), another described class, and
// std::vector<E> of those as the platform's generic list (Field) or as an array (ArrayField).
namespace BaseFramework::Nrbf {

// Declared ahead of its definition because the concepts below only need a reference to it.
template <class T>
class SerialClass;

template <class T>
concept HasMemberDescription = requires(SerialClass<T>& c) { T::DescribeSerial(c); };
// An unqualified call, so the free function is found in the namespace of T. If a class has both
// forms, ClassType uses the member.
template <class T>
concept HasFreeDescription = requires(SerialClass<T>& c) { DescribeSerial(c); };
/// A class with a serial description.
template <class T>
concept Described = std::is_class_v<T> && (HasMemberDescription<T> || HasFreeDescription<T>);

/// The primitive types of the records and the platform's names for them.
template <class M>
struct PrimitiveOf;
// The match is on the exact C++ type. An unsigned or 16-bit integer has no specialization, and as
// a member it ends at the static_assert in SerialCodec.
template <>
struct PrimitiveOf<bool> {
    static constexpr PrimitiveType type = PrimitiveType::Boolean;
    static constexpr std::string_view systemName = "System.Boolean";
};
template <>
struct PrimitiveOf<std::int32_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int32;
    static constexpr std::string_view systemName = "System.Int32";
};
template <>
struct PrimitiveOf<std::int64_t> {
    static constexpr PrimitiveType type = PrimitiveType::Int64;
    static constexpr std::string_view systemName = "System.Int64";
};
template <>
struct PrimitiveOf<float> {
    static constexpr PrimitiveType type = PrimitiveType::Single;
    static constexpr std::string_view systemName = "System.Single";
};
template <>
struct PrimitiveOf<double> {
    static constexpr PrimitiveType type = PrimitiveType::Double;
    static constexpr std::string_view systemName = "System.Double";
};
template <>
struct PrimitiveOf<SerialDateTime> {
    static constexpr PrimitiveType type = PrimitiveType::DateTime;
    static constexpr std::string_view systemName = "System.DateTime";
};

// The primary PrimitiveOf is left undefined, so asking for its type member simply makes this false
// for an unmapped type.
template <class M>
concept Primitive = requires { PrimitiveOf<M>::type; };

// Writes only the value's bytes, with no record type in front; the reader has to know the type
// from the metadata or the array header. Must stay the mirror image of GetPrimitive.
template <class M>
void PutPrimitive(NrbfWriter& writer, const M& value) {
    if constexpr (std::is_same_v<M, bool>) {
        writer.PutByte(value ? 1 : 0);
    } else if constexpr (std::is_same_v<M, SerialDateTime>) {
        std::int64_t raw = value.Raw();
        writer.PutRaw(&raw, 8);
    } else {
        // The number is copied as it lies in memory, which relies on the little-endian
        // static_assert in NrbfWriter.h.
        writer.PutRaw(&value, sizeof value);
    }
}

template <class M>
void GetPrimitive(NrbfReader& reader, M& value) {
    if constexpr (std::is_same_v<M, bool>) {
        // Any nonzero byte reads as true, although PutPrimitive only writes 0 or 1.
        value = reader.ReadByte() != 0;
    } else if constexpr (std::is_same_v<M, SerialDateTime>) {
        std::int64_t raw;
        reader.ReadRaw(&raw, 8);
        value = SerialDateTime::FromRaw(raw);
    } else {
        reader.ReadRaw(&value, sizeof value);
    }
}

// These three call each other: a class needs the lists of its members, a list its items array, and
// an array the class of its elements. Hence the declarations before any definition.
template <class T>
const TypeInfo& ClassType();
template <class E>
const TypeInfo& ListType();
template <class E, bool LIST_ITEMS>
const TypeInfo& ArrayType();

/// What can be the element of a list or an array.
template <class E>
struct Element {
    static constexpr bool isPrimitive = Primitive<E>;
    static constexpr bool isString = std::is_same_v<E, std::string>;
    static_assert(isPrimitive || isString || Described<E>, "list and array elements: primitives, std::string or described classes");
    static constexpr ElementKind kind =
        isPrimitive ? ElementKind::Primitive : isString ? ElementKind::String : ElementKind::Class;

    // The name without an assembly, as used for array names ("System.Int32[]") and the class name
    // in an array record.
    static std::string PlainName() {
        if constexpr (isPrimitive) return std::string(PrimitiveOf<E>::systemName);
        else if constexpr (isString) return "System.String";
        else return ClassType<E>().name;
    }
    // The name with its assembly, as needed inside a list's type name. Primitives and strings
    // belong to the core library, while a described class brings the library name that ClassType
    // appended.
    static std::string QualifiedName() {
        if constexpr (isPrimitive || isString) return PlainName() + ", " + std::string(CORE_LIBRARY);
        else return ClassType<E>().qualifiedName;
    }
    // Copies the element's kind into a list or array description. For a class element this builds
    // the class's description first and keeps its address, which stays valid because it is a
    // static.
    static void Fill(TypeInfo& info) {
        info.elementKind = kind;
        if constexpr (isPrimitive) info.elementPrimitive = PrimitiveOf<E>::type;
        if constexpr (!isPrimitive && !isString) info.elementType = &ClassType<E>();
    }
};

/// The length a list's _items array has after adding size elements one by one to a new list.
inline std::int32_t ListCapacity(std::size_t size) {
    if (size == 0) return 0;
    // Starts at 4 and doubles: 3 elements give 4, 5 give 8, 9 give 16. An empty list keeps a
    // zero-length array.
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    // Doubling can pass the limit before the count does: with more than 1073741824 elements the
    // next capacity is 2147483648, which no longer fits the signed 32-bit length.
    if (capacity > 0x7FFFFFFF) throw std::length_error("list too long for a record");
    return static_cast<std::int32_t>(capacity);
}

// Lengths are stored as signed 32-bit numbers, so a larger count throws instead of wrapping to a
// negative one.
inline std::int32_t CheckedCount(std::size_t size) {
    if (size > 0x7FFFFFFF) throw std::length_error("collection too long for a record");
    return static_cast<std::int32_t>(size);
}

// Writes only the list object. Its elements go into a separate array record that follows later.
// The three values must come in the order of the members that ListType puts into the header, since
// values carry no names.
template <class E>
void WriteListRecord(NrbfWriter& writer, const TypeInfo& type, const void* object, std::int32_t id) {
    const auto& items = *static_cast<const std::vector<E>*>(object);
    std::int32_t size = CheckedCount(items.size());
    writer.WriteRecordHeader(type, id);
    // The same vector is queued a second time under the array description, so WriteArrayRecord
    // gets the vector itself and not a copy of its items.
    writer.WriteReference(*type.itemsArray, object);  // _items
    writer.PutInt32(size);                            // _size
    writer.PutInt32(size);                            // _version: one change per element added
}

// Writes the elements of a vector as one array record, in one of three layouts by element kind. It
// serves both real arrays and the hidden items array of a list; only the length differs.
template <class E>
void WriteArrayRecord(NrbfWriter& writer, const TypeInfo& type, const void* object, std::int32_t id) {
    const auto& items = *static_cast<const std::vector<E>*>(object);
    const std::int32_t count = CheckedCount(items.size());
    // For 5 elements an array has length 5, but a list's items array has length 8, and the 3
    // unused places must be filled below or the following record would be read as elements.
    const std::int32_t length = type.listItems ? ListCapacity(items.size()) : count;
    if constexpr (Element<E>::isPrimitive) {
        writer.PutByte(RecordType::ArraySinglePrimitive);
        writer.PutInt32(id);
        writer.PutInt32(length);
        writer.PutByte(static_cast<std::uint8_t>(PrimitiveOf<E>::type));
        // These types lie in the vector exactly as they are stored, so they go out in one copy. A
        // vector of bool is packed and has no such memory, and a SerialDateTime goes through its
        // raw value.
        if constexpr (std::is_same_v<E, std::int32_t> || std::is_same_v<E, std::int64_t> ||
                      std::is_same_v<E, float> || std::is_same_v<E, double>) {
            writer.PutRaw(items.data(), items.size() * sizeof(E));
        } else {
            for (const auto& item : items) PutPrimitive<E>(writer, item);
        }
        // Unused places of a primitive array are zero values, not null records: 5 of 8 used leaves
        // three zeroed elements.
        writer.PutZeros(static_cast<std::size_t>(length - count) * FixedSize(PrimitiveOf<E>::type));
    } else if constexpr (Element<E>::isString) {
        writer.PutByte(RecordType::ArraySingleString);
        writer.PutInt32(id);
        writer.PutInt32(length);
        for (const auto& item : items) writer.WriteString(item);
        // Unused places become one run-length record; with none left, WriteNulls writes nothing.
        writer.WriteNulls(length - count);
    } else {
        const TypeInfo& element = *type.elementType;
        // Must come before the record's first byte: the library is a record of its own and would
        // otherwise land in the middle of this one. It also ensures that LibraryId below is not 0.
        writer.EnsureLibrary();
        writer.PutByte(RecordType::BinaryArray);
        writer.PutInt32(id);
        writer.PutByte(BINARY_ARRAY_SINGLE);
        writer.PutInt32(1);  // rank
        writer.PutInt32(length);
        writer.PutByte(static_cast<std::uint8_t>(BinaryType::Class));
        writer.PutLengthPrefixed(element.name);
        writer.PutInt32(writer.LibraryId());
        for (const auto& item : items) {
            // Value types are written in full right here, while class elements leave only a
            // reference and their records follow from the writer's queue.
            if (element.valueType) {
                writer.WriteInline(element, &item);
            } else {
                writer.WriteReference(element, &item);
            }
        }
        writer.WriteNulls(length - count);
    }
}

// Clearing first makes every element a fresh default, so nothing of the vector's former content
// survives a read. Pointers to earlier elements become invalid.
template <class E>
void ResizeVector(void* vector, std::size_t count) {
    auto& items = *static_cast<std::vector<E>*>(vector);
    items.clear();
    items.resize(count);
}

// Gives the address of one element without a range check, so the index must be below the count
// last passed to the resize function. The address holds only until the vector is resized again.
template <class E>
void* VectorElement(void* vector, std::size_t index) {
    if constexpr (std::is_same_v<E, bool>) {
        return nullptr;  // never asked: bool elements are primitives
    } else {
        return &(*static_cast<std::vector<E>*>(vector))[index];
    }
}

// Replaces the vector's content with count primitives. For other element kinds the body is empty;
// it exists so that ArrayType can take its address for any E.
template <class E>
void ReadPrimitiveVector(NrbfReader& reader, void* vector, std::size_t count) {
    if constexpr (Element<E>::isPrimitive) {
        auto& items = *static_cast<std::vector<E>*>(vector);
        items.clear();
        items.resize(count);
        if constexpr (std::is_same_v<E, std::int32_t> || std::is_same_v<E, std::int64_t> ||
                      std::is_same_v<E, float> || std::is_same_v<E, double>) {
            reader.ReadRaw(items.data(), count * sizeof(E));
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                // Read into a local first, because an element of a vector of bool is a proxy
                // object that cannot bind to a bool reference.
                E value{};
                GetPrimitive<E>(reader, value);
                items[i] = value;
            }
        }
    }
}

// Each element type can have two descriptions, equal but for listItems, which makes
// WriteArrayRecord choose between the exact count and the list capacity. No metadata is built,
// since array records write their own header and never go through WriteRecordHeader.
template <class E, bool LIST_ITEMS>
const TypeInfo& ArrayType() {
    static const TypeInfo info = [] {
        TypeInfo type;
        type.shape = TypeShape::Array;
        type.name = Element<E>::PlainName() + "[]";
        type.qualifiedName = type.name;
        type.listItems = LIST_ITEMS;
        Element<E>::Fill(type);
        type.writeRecord = &WriteArrayRecord<E>;
        type.resize = &ResizeVector<E>;
        type.element = &VectorElement<E>;
        type.readPrimitives = &ReadPrimitiveVector<E>;
        return type;
    }();
    return info;
}

template <class E>
MemberTypeInfo ArrayMemberType() {
    if constexpr (Element<E>::isPrimitive) {
        return {BinaryType::PrimitiveArray, PrimitiveOf<E>::type, nullptr};
    } else if constexpr (Element<E>::isString) {
        return {BinaryType::StringArray, PrimitiveType::None, nullptr};
    } else {
        // Points to the exact-length array description; ListType replaces it with its own for the
        // items member.
        return {BinaryType::Class, PrimitiveType::None, &ArrayType<E, false>()};
    }
}

template <class E>
const TypeInfo& ListType() {
    // The address matters as well as the content: the writer recognizes a type whose metadata it
    // has already written by comparing TypeInfo addresses. A copy would count as a new type and
    // repeat the metadata.
    static const TypeInfo info = [] {
        TypeInfo type;
        type.shape = TypeShape::List;
        type.system = true;
        // The element's qualified name sits in double brackets inside the list's name, so the
        // element's assembly is part of the list type's identity.
        type.name = "System.Collections.Generic.List`1[[" + Element<E>::QualifiedName() + "]]";
        type.qualifiedName = type.name + ", " + std::string(CORE_LIBRARY);
        type.elementName = Element<E>::PlainName();
        Element<E>::Fill(type);
        type.itemsArray = &ArrayType<E, true>();
        MemberDesc items;
        items.name = "_items";
        items.type = ArrayMemberType<E>();
        // Keeps the member type and itemsArray on the same description, the one with listItems
        // set.
        if (items.type.binaryType == BinaryType::Class) items.type.type = type.itemsArray;
        MemberDesc size;
        size.name = "_size";
        size.type = {BinaryType::Primitive, PrimitiveType::Int32, nullptr};
        MemberDesc version = size;
        version.name = "_version";
        type.members = {items, size, version};  // for the record header only
        type.writeRecord = &WriteListRecord<E>;
        BuildMetadata(type);
        return type;
    }();
    return info;
}

// Depends on M, so the static_assert using it fires only when an unmapped type is actually used,
// not when the template is parsed.
template <class M>
inline constexpr bool ALWAYS_FALSE = false;

/// How one C++ member type is written and read.
template <class M>
struct SerialCodec {
    static_assert(ALWAYS_FALSE<M>,
                  "no serial mapping for this member type: give the class a DescribeSerial, or include its "
                  "mapping (BigInt: data/serialize/BigIntSerial.h)");
};

template <Primitive M>
struct SerialCodec<M> {
    static MemberTypeInfo Member() { return {BinaryType::Primitive, PrimitiveOf<M>::type, nullptr}; }
    static void Write(NrbfWriter& writer, const M& value) { PutPrimitive(writer, value); }
    static void Read(NrbfReader& reader, M& value) { GetPrimitive(reader, value); }
};

template <>
struct SerialCodec<std::string> {
    static MemberTypeInfo Member() { return {BinaryType::String, PrimitiveType::None, nullptr}; }
    static void Write(NrbfWriter& writer, const std::string& value) { writer.WriteString(value); }
    static void Read(NrbfReader& reader, std::string& value) { reader.ReadString(value); }
};

template <>
struct SerialCodec<std::optional<std::string>> {
    static MemberTypeInfo Member() { return {BinaryType::String, PrimitiveType::None, nullptr}; }
    // An absent value becomes a null record and an empty text a string record, which is how the
    // two stay distinct.
    static void Write(NrbfWriter& writer, const std::optional<std::string>& value) {
        if (value) {
            writer.WriteString(*value);
        } else {
            writer.WriteNull();
        }
    }
    static void Read(NrbfReader& reader, std::optional<std::string>& value) { reader.ReadString(value); }
};

template <Described T>
struct SerialCodec<T> {
    static MemberTypeInfo Member() { return {BinaryType::Class, PrimitiveType::None, &ClassType<T>()}; }
    // A value type becomes part of the current record. Any other class is queued by address, so
    // the value must be the member itself and not a temporary.
    static void Write(NrbfWriter& writer, const T& value) {
        const TypeInfo& type = ClassType<T>();
        if (type.valueType) {
            writer.WriteInline(type, &value);
        } else {
            writer.WriteReference(type, &value);
        }
    }
    static void Read(NrbfReader& reader, T& value) { reader.ReadClassValue(ClassType<T>(), &value); }
};

// A list is always a reference, even when empty: the containing record holds an id, then comes the
// list record, then its items array.
template <class E>
struct SerialCodec<std::vector<E>> {
    static MemberTypeInfo Member() { return {BinaryType::SystemClass, PrimitiveType::None, &ListType<E>()}; }
    static void Write(NrbfWriter& writer, const std::vector<E>& value) { writer.WriteReference(ListType<E>(), &value); }
    static void Read(NrbfReader& reader, std::vector<E>& value) { reader.ReadClassValue(ListType<E>(), &value); }
};

/// A std::vector member held as an array (E[]) by the platform.
template <class E>
struct ArrayCodec {
    static MemberTypeInfo Member() { return ArrayMemberType<E>(); }
    static void Write(NrbfWriter& writer, const std::vector<E>& value) {
        writer.WriteReference(ArrayType<E, false>(), &value);
    }
    static void Read(NrbfReader& reader, std::vector<E>& value) { reader.ReadArrayValue(ArrayType<E, false>(), &value); }
};

// Type-erased access to one member, stored in MemberDesc as a plain function pointer. The template
// arguments must be those with which Add stored the member pointer, and object must point to a T.
template <class T, class M, class Codec>
void WriteMember(NrbfWriter& writer, const void* object, const MemberDesc& desc) {
    M T::*member;
    // A pointer to member cannot be converted to void*, so it is kept as raw bytes and copied back
    // into a variable of its exact type.
    std::memcpy(&member, desc.pointer, sizeof member);
    Codec::Write(writer, static_cast<const T*>(object)->*member);
}

template <class T, class M, class Codec>
void ReadMember(NrbfReader& reader, void* object, const MemberDesc& desc) {
    M T::*member;
    std::memcpy(&member, desc.pointer, sizeof member);
    Codec::Read(reader, static_cast<T*>(object)->*member);
}

/// The builder a class's description fills.
template <class T>
class SerialClass {
public:
    explicit SerialClass(TypeInfo& info) : _info(info) {}

    /// The full type name the platform writes ("CounterInfo", "BaseFramework.Vector3Serializer").
    SerialClass& Name(std::string_view name) {
        _info.name = name;
        return *this;
    }
    /// The platform type is a value type (a struct): written inline where it is a member.
    SerialClass& ValueType() {
        _info.valueType = true;
        return *this;
    }
    /// One member under the name the formatter gives it.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    SerialClass& Field(std::string_view name, M C::*member) {
        // A base class member is converted to a member of T, so that WriteMember and ReadMember
        // can apply it to a T directly.
        Add<M, SerialCodec<M>>(name, static_cast<M T::*>(member));
        return *this;
    }
    /// A std::vector member that the platform holds as an array rather than a list.
    template <class E, class C>
        requires std::is_base_of_v<C, T>
    SerialClass& ArrayField(std::string_view name, std::vector<E> C::*member) {
        Add<std::vector<E>, ArrayCodec<E>>(name, static_cast<std::vector<E> T::*>(member));
        return *this;
    }
    /// A protected member of a base class. The formatter lists it under its own name and again,
    /// as "Class+name", for each class from the parent up to the one declaring it, e.g.
    /// InheritedField("prefsKey", &CounterInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"}).
    /// (A private one appears only as "Declaring+name": list it with Field under that name.)
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    SerialClass& InheritedField(std::string_view name, M C::*member, std::initializer_list<std::string_view> classes) {
        Field(name, member);
        // The example above yields three entries, "prefsKey", "PlayerDataInfo`1+prefsKey" and
        // "PlayerDataInfo+prefsKey", all on the same C++ member.
        for (std::string_view owner : classes) Field(std::string(owner) + "+" + std::string(name), member);
        return *this;
    }

private:
    // Appends one entry; the order of the calls is the order of the members. Codec::Member may
    // build the description of a nested class or list on the way.
    template <class M, class Codec>
    void Add(std::string_view name, M T::*member) {
        MemberDesc desc;
        desc.name = name;
        desc.type = Codec::Member();
        // The size of a pointer to member depends on the compiler and the class, so the fit is
        // checked for each member.
        static_assert(sizeof member <= sizeof desc.pointer);
        std::memcpy(desc.pointer, &member, sizeof member);
        desc.write = &WriteMember<T, M, Codec>;
        desc.read = &ReadMember<T, M, Codec>;
        _info.members.push_back(std::move(desc));
    }

    TypeInfo& _info;
};

template <class T>
const TypeInfo& ClassType() {
    static_assert(Described<T>, "the type has no DescribeSerial");
    static const TypeInfo info = [] {
        TypeInfo type;
        SerialClass<T> builder(type);
        if constexpr (HasMemberDescription<T>) {
            T::DescribeSerial(builder);
        } else {
            DescribeSerial(builder);
        }
        // Throwing here leaves the static uninitialized, so the next use runs the description
        // again and throws again instead of returning a half-built type.
        if (type.name.empty()) throw std::logic_error("a serial description without a Name");
        type.qualifiedName = type.name + ", " + LibraryAssemblyName();
        type.writeRecord = &WriteClassRecord;
        // Comes after the description has run, when the name and all members are in place.
        BuildMetadata(type);
        return type;
    }();
    return info;
}

/// The type of a graph's root: a described class, or std::vector<E> as the platform's list.
template <class T>
struct RootOf {
    static const TypeInfo& Type() { return ClassType<T>(); }
};
template <class E>
struct RootOf<std::vector<E>> {
    // A root vector is described as a list, so the object passed to WriteGraph must then be the
    // std::vector itself.
    static const TypeInfo& Type() { return ListType<E>(); }
};

}  // namespace BaseFramework::Nrbf
