/*
 * Lays out the part of a class record that is the same for every object of a type. BuildMetadata
 * turns the name and member list into bytes and notes in libraryPatches where a library id
 * belongs. WriteClassRecord then has the writer emit the header for an object id and runs the
 * members' write thunks, so member order must match in both.
 */
#include "data/serialize/SerialTypeInfo.h"

#include <cstring>

#include "data/serialize/NrbfWriter.h"

#ifndef SIEGEWORKS_LIBRARY_NAME
#define SIEGEWORKS_LIBRARY_NAME "Siegeworks"
#endif

namespace BaseFramework::Nrbf {

namespace {

void AppendInt32(std::string& out, std::int32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

void AppendLengthPrefixed(std::string& out, std::string_view text) {
    // Seven bits go into each byte, lowest first, with the high bit meaning that more follow: 300
    // becomes 0xAC 0x02, and an empty text the single byte 0.
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<char>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
    out.append(text);
}

}  // namespace

const std::string& LibraryAssemblyName() {
    // Records of our own types name the game's library the way the platform names an assembly
    // built without version or signing.
    static const std::string name = std::string(SIEGEWORKS_LIBRARY_NAME) +
                                    ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

void BuildMetadata(TypeInfo& type) {
    std::string& out = type.metadata;
    out.clear();
    type.libraryPatches.clear();
    AppendLengthPrefixed(out, type.name);
    AppendInt32(out, static_cast<std::int32_t>(type.members.size()));
    for (const MemberDesc& member : type.members) AppendLengthPrefixed(out, member.name);
    // Type bytes for all members come before any extra information, so these loops can't be
    // merged.
    for (const MemberDesc& member : type.members) out.push_back(static_cast<char>(member.type.binaryType));
    for (const MemberDesc& member : type.members) {
        switch (member.type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: out.push_back(static_cast<char>(member.type.primitive)); break;
            case BinaryType::SystemClass: AppendLengthPrefixed(out, member.type.type->name); break;
            case BinaryType::Class:
                AppendLengthPrefixed(out, member.type.type->name);
                // Taken before the append, so the offset points at the first of the four
                // placeholder bytes.
                type.libraryPatches.push_back(static_cast<std::uint32_t>(out.size()));
                AppendInt32(out, 0);
                break;
            default: break;
        }
    }
    // The class's own library id closes the metadata; a system class has none.
    if (!type.system) {
        type.libraryPatches.push_back(static_cast<std::uint32_t>(out.size()));
        AppendInt32(out, 0);
    }
    type.needsLibrary = !type.libraryPatches.empty();
}

void WriteClassRecord(NrbfWriter& writer, const TypeInfo& type, const void* object, std::int32_t id) {
    writer.WriteRecordHeader(type, id);
    for (const MemberDesc& member : type.members) member.write(writer, object, member);
}

}  // namespace BaseFramework::Nrbf
