#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/serialize/NrbfFormat.h"

namespace BaseFramework::Nrbf {

class NrbfWriter;
class NrbfReader;
struct TypeInfo;

/// How a member is declared in a class record: its member type and the extra information.
struct MemberTypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  ///< Primitive and PrimitiveArray
    const TypeInfo* type = nullptr;                 ///< Class, SystemClass: the class, or the array "X[]"
};

/// One member of a class as the formatter writes it, bound to a C++ data member.
struct MemberDesc {
    std::string name;
    MemberTypeInfo type;
    /// The C++ pointer to member, kept as bytes; only the thunks below turn it back.
    alignas(8) unsigned char pointer[16] = {};
    void (*write)(NrbfWriter& writer, const void* object, const MemberDesc& member) = nullptr;
    void (*read)(NrbfReader& reader, void* object, const MemberDesc& member) = nullptr;
};

enum class TypeShape : std::uint8_t { Class, List, Array };
enum class ElementKind : std::uint8_t { Primitive, String, Class };

/// Everything the writer and reader know of one serialized type. Built once per C++ type, on
/// first use, and never changed afterwards (so it is shared by all threads).
struct TypeInfo {
    TypeShape shape = TypeShape::Class;
    std::string name;           ///< as written in records: "MapBean", "BaseFramework.Vector3Serializer",
                                ///< "System.Collections.Generic.List`1[[...]]", "MapBean[]"
    std::string qualifiedName;  ///< name and assembly, as a generic argument names it
    bool valueType = false;     ///< written inline where it is a member, not referenced
    bool system = false;        ///< from the core library: a system class record without library id

    std::vector<MemberDesc> members;  ///< Class

    // List (the platform's generic list) and Array (a single-dimension array).
    ElementKind elementKind = ElementKind::Class;
    PrimitiveType elementPrimitive = PrimitiveType::None;
    const TypeInfo* elementType = nullptr;  ///< class elements
    const TypeInfo* itemsArray = nullptr;   ///< List: the type of its _items array
    bool listItems = false;                 ///< Array: it is a list's _items (length is the capacity)

    /// Class and List: the record's class information and member types, from the name to the
    /// end of the record header; the library id goes at each offset in libraryPatches.
    std::string metadata;
    std::vector<std::uint32_t> libraryPatches;
    bool needsLibrary = false;

    /// Writes the object's record (class, list or array) with the given object id.
    void (*writeRecord)(NrbfWriter& writer, const TypeInfo& type, const void* object, std::int32_t id) = nullptr;

    // Array: how the reader fills the std::vector behind it.
    std::string elementName;                                             ///< List: the element's type name
    void (*resize)(void* vector, std::size_t count) = nullptr;          ///< to count default elements
    void* (*element)(void* vector, std::size_t index) = nullptr;        ///< string and class elements
    void (*readPrimitives)(NrbfReader& reader, void* vector, std::size_t count) = nullptr;  ///< resize, then read
};

/// Fills metadata, libraryPatches and needsLibrary of a finished class or list description.
void BuildMetadata(TypeInfo& type);

/// Writes a class record: its header, then each member in the described order.
void WriteClassRecord(NrbfWriter& writer, const TypeInfo& type, const void* object, std::int32_t id);

/// The assembly-qualified name of the game's library, as its records and generic arguments carry it.
const std::string& LibraryAssemblyName();

}  // namespace BaseFramework::Nrbf
