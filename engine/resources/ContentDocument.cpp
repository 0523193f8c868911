#include "engine/resources/ContentDocument.h"

#include <algorithm>
#include <cstdint>

#include "engine/resources/ContentJson.h"

namespace engine {

using Json = nlohmann::json;

// Receives the parser's values and writes each over the value already at its place, so that the
// objects, arrays and texts of the last parse keep their storage. A value that has to change kind
// is set aside rather than freed, and a place that needs a kind is given one set aside before.
class ContentDocument::Writer {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit Writer(ContentDocument& doc) : _doc(doc) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool b) { return Scalar(b); }
    bool number_integer(number_integer_t n) { return Scalar(n); }
    bool number_unsigned(number_unsigned_t n) { return Scalar(n); }
    bool number_float(number_float_t n, const string_t&) { return Scalar(n); }
    bool binary(binary_t&) { return true; }  // JSON text has none
    bool string(string_t& text) {
        Json& slot = Reuse(Next(), Json::value_t::string);
        if (slot.is_string()) {
            slot.get_ref<string_t&>() = text;
        } else {
            slot = text;
        }
        return true;
    }
    bool start_object(std::size_t) {
        Json& slot = Reuse(Next(), Json::value_t::object);
        if (!slot.is_object()) slot = Json::object();
        _doc._open.push_back({&slot, 0, _doc._keysMet.size()});
        return true;
    }
    bool key(string_t& key) {
        Open& open = _doc._open.back();
        auto& entries = open.value->get_ref<Json::object_t&>();
        auto it = entries.find(key);
        if (it != entries.end()) {
            // A key given twice keeps its last value, as a parse into a new value does.
            const auto begin = _doc._keysMet.begin() + static_cast<std::ptrdiff_t>(open.keysFrom);
            if (std::find(begin, _doc._keysMet.end(), &it->first) == _doc._keysMet.end())
                _doc._keysMet.push_back(&it->first);
        } else {
            if (!_doc._spareEntries.empty()) {
                auto entry = std::move(_doc._spareEntries.back());
                _doc._spareEntries.pop_back();
                entry.key() = key;
                it = entries.insert(std::move(entry)).position;
            } else {
                it = entries.emplace(key, nullptr).first;
            }
            _doc._keysMet.push_back(&it->first);
        }
        _pending = &it->second;
        return true;
    }
    bool end_object() {
        Open& open = _doc._open.back();
        auto& entries = open.value->get_ref<Json::object_t&>();
        const auto begin = _doc._keysMet.begin() + static_cast<std::ptrdiff_t>(open.keysFrom);
        if (static_cast<std::size_t>(_doc._keysMet.end() - begin) != entries.size()) {
            // Keys of the last parse that this one lacks: their entries are kept for other keys.
            for (auto it = entries.begin(); it != entries.end();) {
                if (std::find(begin, _doc._keysMet.end(), &it->first) != _doc._keysMet.end()) {
                    ++it;
                } else {
                    _doc._spareEntries.push_back(entries.extract(it++));
                }
            }
        }
        _doc._keysMet.resize(open.keysFrom);
        _doc._open.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Json& slot = Reuse(Next(), Json::value_t::array);
        if (!slot.is_array()) slot = Json::array();
        _doc._open.push_back({&slot, 0, 0});
        return true;
    }
    bool end_array() {
        Open& open = _doc._open.back();
        auto& elements = open.value->get_ref<Json::array_t&>();
        while (elements.size() > open.next) {
            _doc._spareValues.push_back(std::move(elements.back()));
            elements.pop_back();
        }
        _doc._open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // The place of the value that comes next: the document itself, the next element of the open
    // array, or the entry of the key just given.
    Json& Next() {
        if (_doc._open.empty()) return _doc._root;
        Open& open = _doc._open.back();
        if (!open.value->is_array()) return *_pending;
        auto& elements = open.value->get_ref<Json::array_t&>();
        const std::size_t index = open.next++;
        if (index < elements.size()) return elements[index];
        if (!_doc._spareValues.empty()) {
            elements.push_back(std::move(_doc._spareValues.back()));
            _doc._spareValues.pop_back();
        } else {
            elements.emplace_back();
        }
        return elements.back();
    }

    // Readies slot for a value of `kind`: a value of another kind that owns storage is set aside,
    // and one of `kind` set aside lately takes its place.
    Json& Reuse(Json& slot, Json::value_t kind) {
        if (slot.type() == kind) return slot;
        Retire(slot);
        auto& spares = _doc._spareValues;
        const std::size_t lowest = spares.size() > LOOK_BACK ? spares.size() - LOOK_BACK : 0;
        for (std::size_t i = spares.size(); i-- > lowest;) {
            if (spares[i].type() != kind) continue;
            slot = std::move(spares[i]);
            if (i + 1 != spares.size()) spares[i] = std::move(spares.back());
            spares.pop_back();
            break;
        }
        return slot;
    }
    void Retire(Json& value) {
        if (value.is_structured() || value.is_string()) _doc._spareValues.push_back(std::move(value));
        value = nullptr;
    }
    template <typename T>
    bool Scalar(T value) {
        Json& slot = Next();
        Retire(slot);
        slot = value;
        return true;
    }

    // How far back the set-aside values are searched for one of the kind a place needs.
    static constexpr std::size_t LOOK_BACK = 8;

    ContentDocument& _doc;
    Json* _pending = nullptr;
};

const Json& ContentDocument::Parse(std::string_view text, const LoadContext& ctx) {
    _open.clear();
    _keysMet.clear();
    Writer writer(*this);
    if (Json::sax_parse(text, &writer)) return _root;
    // A fault is named as a parse into a new value names it (that parse throws it).
    _root = ParseContentJson(text, ctx);
    return _root;
}

}  // namespace engine
