#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/serialize/Base64.h"
#include "data/serialize/FormatError.h"
#include "data/serialize/SerialType.h"

namespace BaseFramework {

/// Object graph to MS-NRBF bytes and Base64 text and back. T is a described class (see
/// SerialType.h) or a std::vector of one, which is the platform's generic list. Reading fails
/// with FormatError; nothing here catches it. Stateless for callers; buffers are per thread.
class SerializeUtil {
public:
    /// The graph of obj as MS-NRBF bytes, the same bytes the platform's formatter writes.
    template <class T>
    static std::vector<std::uint8_t> SerializeToBinary(const T& obj) {
        auto bytes = Write(obj);
        return {bytes.begin(), bytes.end()};
    }
    /// The same into out, reusing its storage.
    template <class T>
    static void SerializeToBinary(const T& obj, std::vector<std::uint8_t>& out) {
        auto bytes = Write(obj);
        out.assign(bytes.begin(), bytes.end());
    }
    /// Base64 (standard alphabet, padded, no line breaks) of SerializeToBinary(obj).
    template <class T>
    static std::string SerializeToString(const T& obj) {
        std::string text;
        SerializeToString(obj, text);
        return text;
    }
    /// The same into out, reusing its storage.
    template <class T>
    static void SerializeToString(const T& obj, std::string& out) {
        out.clear();
        Base64::EncodeTo(Write(obj), out);
    }

    /// Reads one graph whose root is a T. No bytes at all give T's empty value (T{}); a graph of
    /// another type, or anything unreadable, throws FormatError.
    template <class T>
    static T Deserialize(std::span<const std::uint8_t> bytes) {
        T result{};
        if (!bytes.empty()) Nrbf::NrbfReader::ForThisThread().ReadGraph(bytes, Nrbf::RootOf<T>::Type(), &result);
        return result;
    }
    /// Base64-decodes the text (strictly), then as above.
    template <class T>
    static T Deserialize(std::string_view text) {
        std::vector<std::uint8_t>& bytes = DecodeBuffer();
        Base64::DecodeTo(text, bytes);
        return Deserialize<T>(std::span<const std::uint8_t>(bytes));
    }

private:
    template <class T>
    static std::span<const std::uint8_t> Write(const T& obj) {
        Nrbf::NrbfWriter& writer = Nrbf::NrbfWriter::ForThisThread();
        writer.WriteGraph(Nrbf::RootOf<T>::Type(), &obj);
        return writer.Bytes();
    }
    static std::vector<std::uint8_t>& DecodeBuffer();
};

}  // namespace BaseFramework
