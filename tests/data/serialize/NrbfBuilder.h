/*
 * Assembles binary record streams piece by piece for the reader's tests. U8, I32 and Text append
 * raw values to one byte buffer, the record methods are built on them, and each returns the
 * builder so that calls chain. Nothing checks that counts, ids and references agree, which lets a
 * test write streams that contradict themselves. In a well-formed stream Start comes first, End
 * last, and the member values follow their ClassRecord in declared order.
 */
#pragma once
// Hand-made record streams for the reader's tests: what another writer (or an attacker) may send.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/serialize/NrbfFormat.h"
#include "data/serialize/SerialTypeInfo.h"

class NrbfBuilder {
public:
    using RecordType = BaseFramework::Nrbf::RecordType;
    using BinaryType = BaseFramework::Nrbf::BinaryType;
    using PrimitiveType = BaseFramework::Nrbf::PrimitiveType;

    /// A member's declaration: its type and, for classes, the class name.
    struct Member {
        std::string name;
        BinaryType type;
        // Written only for the types Primitive and PrimitiveArray.
        PrimitiveType primitive = PrimitiveType::None;
        // Written only for the types Class and SystemClass.
        std::string className;
    };
    static Member Int32(std::string name) { return {std::move(name), BinaryType::Primitive, PrimitiveType::Int32, {}}; }
    static Member String(std::string name) { return {std::move(name), BinaryType::String, PrimitiveType::None, {}}; }
    static Member Class(std::string name, std::string className) {
        return {std::move(name), BinaryType::Class, PrimitiveType::None, std::move(className)};
    }
    static Member SystemClass(std::string name, std::string className) {
        return {std::move(name), BinaryType::SystemClass, PrimitiveType::None, std::move(className)};
    }

    NrbfBuilder& U8(int value) {
        // Keeps the low eight bits only; Text relies on this when it passes a length that is wider
        // than a byte.
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    NrbfBuilder& Record(RecordType type) { return U8(static_cast<int>(type)); }
    NrbfBuilder& I32(std::int32_t value) {
        std::uint8_t raw[4];
        // Copies the host's byte order, which matches the format's little-endian integers on a
        // little-endian host.
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        return *this;
    }
    NrbfBuilder& Text(std::string_view text) {
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        // The length goes out in groups of seven bits, lowest first, with the top bit set while
        // more follow. 300 becomes 0xAC 0x02; 0 is a single zero byte.
        while (length >= 0x80) {
            U8(static_cast<int>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<int>(length));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    /// Header with root 1, then library 2 under the given assembly name.
    NrbfBuilder& Start(std::string_view library = BaseFramework::Nrbf::LibraryAssemblyName()) {
        // The four numbers are the root id, the header id, and the major and minor format version,
        // here 1.0.
        Record(RecordType::SerializedStreamHeader).I32(1).I32(-1).I32(1).I32(0);
        return Record(RecordType::BinaryLibrary).I32(2).Text(library);
    }
    /// A class record header (ClassWithMembersAndTypes, or the system form when library is 0).
    NrbfBuilder& ClassRecord(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                             std::int32_t library = 2) {
        Record(library ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
        I32(id).Text(name).I32(static_cast<std::int32_t>(members.size()));
        // The format groups members by column, not by member: all names, then all type bytes, then
        // the details of those types that need any. One merged loop would give another layout.
        for (const auto& member : members) Text(member.name);
        for (const auto& member : members) U8(static_cast<int>(member.type));
        for (const auto& member : members) {
            if (member.type == BinaryType::Primitive || member.type == BinaryType::PrimitiveArray) {
                U8(static_cast<int>(member.primitive));
            } else if (member.type == BinaryType::Class) {
                // Class members refer to library 2, the one Start declares, whatever library the
                // record itself names.
                Text(member.className).I32(2);
            } else if (member.type == BinaryType::SystemClass) {
                Text(member.className);
            }
        }
        // The system form ends without a library id.
        if (library) I32(library);
        return *this;
    }
    NrbfBuilder& String(std::int32_t id, std::string_view text) { return Record(RecordType::BinaryObjectString).I32(id).Text(text); }
    NrbfBuilder& Reference(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }
    NrbfBuilder& End() { return Record(RecordType::MessageEnd); }

    std::vector<std::uint8_t> bytes;
};
