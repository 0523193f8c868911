#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

/// A content file's JSON parsed into storage the document keeps: the values, object entries and
/// texts of one parse are written over by the next, and what a smaller file leaves over is kept
/// aside for a larger one. A parse of a file shaped like those met before allocates nothing.
class ContentDocument {
public:
    /// Parses text into the document, with the value and the faults of ParseContentJson; the
    /// value stays until the next Parse. Not reentrant: a parse that needs another one while its
    /// value is read takes another document.
    const nlohmann::json& Parse(std::string_view text, const LoadContext& ctx);
    /// True while a Reading of the document lasts.
    bool InUse() const { return _inUse; }

    /// Marks the document's value as being read for as long as it lasts.
    class Reading {
    public:
        explicit Reading(ContentDocument& document) : _document(document) { _document._inUse = true; }
        ~Reading() { _document._inUse = false; }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        ContentDocument& _document;
    };

private:
    class Writer;
    friend class Writer;

    // An object or array being written: its value, the next element's place (arrays) and where
    // its keys start in _keysMet (objects).
    struct Open {
        nlohmann::json* value;
        std::size_t next;
        std::size_t keysFrom;
    };

    nlohmann::json _root;
    std::vector<Open> _open;
    // Values taken out of shrunk arrays or overwritten by a value of another kind.
    std::vector<nlohmann::json> _spareValues;
    // Entries taken out of objects that lost a key; each keeps its key's text and its value.
    std::vector<nlohmann::json::object_t::node_type> _spareEntries;
    // The keys met in the objects being written, innermost object last.
    std::vector<const std::string*> _keysMet;
    bool _inUse = false;
};

}  // namespace engine
