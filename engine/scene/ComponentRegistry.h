#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Resources;
class SceneObject;

/// A content error: "file › object › field: message".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a field loader knows while a prototype is read from content.
struct LoadContext {
    std::string file;                 ///< content path of the prototype
    std::string objectPath;           ///< "Root/Child" of the object being read
    SceneObject* root = nullptr;      ///< the prototype's root object
    Resources* resources = nullptr;
    /// A reference between objects, resolved once the whole tree exists: `resolve` sets `target`
    /// from the path; the texts lie in fixupText, path, field then objectPath.
    struct Fixup {
        void (*resolve)(LoadContext& ctx, void* target, std::string_view path, std::string_view field);
        void* target;
        std::size_t text;
        std::uint32_t pathSize, fieldSize, objectPathSize;
    };
    std::vector<Fixup> fixups;
    std::string fixupText;  ///< the fixups' texts back to back, one buffer for the whole tree
    /// Records a fixup; its texts are copied.
    void AddFixup(void (*resolve)(LoadContext&, void*, std::string_view, std::string_view), void* target,
                  std::string_view path, std::string_view field);
    /// Resolves the recorded fixups in order and forgets them.
    void RunFixups();
    [[noreturn]] void Fail(std::string_view field, std::string_view message) const;
};

/// Maps objects of a cloned tree to their clones.
struct CloneContext {
    /// Original → clone, sorted by original once the tree is built (see ObjectCloner).
    std::vector<std::pair<const Object*, Object*>> map;
    Object* Find(const Object* source) const {
        auto it = std::lower_bound(map.begin(), map.end(), source,
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        return it != map.end() && it->first == source ? it->second : nullptr;
    }
};

/// One content field of a component type.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(const Component&, Component&, const CloneContext&)> copy;
};

/// A registered component type: its content name, factory, hooks and field table.
struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> factory;
    uint32_t hooks = 0;
    bool isTransform = false;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <typename V, typename Enable = void>
struct FieldCodec;

/// Every component type registers once, in its own `static void Register(ComponentRegistry&)`:
/// its type name, factory and field table. The application's one list of registrations calls
/// them; registering a type or a name a second time is an error.
class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    template <typename T>
    class Builder {
    public:
        explicit Builder(ComponentType& type) : _type(type) {}
        /// A content field bound to a member; V needs a FieldCodec.
        template <typename V, typename Owner>
        Builder& Field(std::string name, V Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            FieldInfo info;
            info.name = std::move(name);
            info.load = [member, fieldName = info.name](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                FieldCodec<V>::Load(j, static_cast<T&>(c).*member, ctx, fieldName);
            };
            info.copy = [member](const Component& src, Component& dst, const CloneContext& ctx) {
                FieldCodec<V>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
            };
            _type.fields.push_back(std::move(info));
            return *this;
        }
        /// A content field with its own reader and copier (values that must go through setters).
        Builder& Field(FieldInfo info) {
            _type.fields.push_back(std::move(info));
            return *this;
        }
        /// A content field read and cloned through a getter and a setter (values whose change
        /// must reach something else, like a playing voice's volume).
        template <typename V, typename Owner, typename Set>
        Builder& Property(std::string name, V (Owner::*getter)() const, void (Owner::*setter)(Set)) {
            static_assert(std::is_base_of_v<Owner, T>);
            FieldInfo info;
            info.name = std::move(name);
            info.load = [getter, setter, fieldName = info.name](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                auto& owner = static_cast<T&>(c);
                std::remove_cvref_t<V> value = (owner.*getter)();
                FieldCodec<std::remove_cvref_t<V>>::Load(j, value, ctx, fieldName);
                (owner.*setter)(value);
            };
            info.copy = [getter, setter](const Component& src, Component& dst, const CloneContext&) {
                (static_cast<T&>(dst).*setter)((static_cast<const T&>(src).*getter)());
            };
            _type.fields.push_back(std::move(info));
            return *this;
        }
        /// Takes over the fields of an already registered base type.
        template <typename Base>
        Builder& Inherit() {
            static_assert(std::is_base_of_v<Base, T>);
            const ComponentType* base = Global().Find(std::type_index(typeid(Base)));
            if (!base) throw std::logic_error("base type registered after " + _type.name);
            for (const FieldInfo& f : base->fields) _type.fields.push_back(f);
            return *this;
        }

    private:
        ComponentType& _type;
    };

    /// Registers T under `name`; throws std::logic_error if T or the name is registered already.
    template <typename T>
    Builder<T> Add(std::string name) {
        auto key = std::type_index(typeid(T));
        if (_byType.contains(key) || _byName.contains(name))
            throw std::logic_error("component type \"" + name + "\" is registered twice");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = key;
        type->isTransform = std::is_base_of_v<Transform, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            type->factory = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_base_of_v<Behaviour, T>) type->hooks = Behaviour::HooksOf<T>();
        ComponentType& ref = *type;
        _byName[ref.name] = &ref;
        _byType[key] = &ref;
        _types.push_back(std::move(type));
        return Builder<T>(ref);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <typename T>
    bool Has() const {
        return Find(std::type_index(typeid(T))) != nullptr;
    }

    /// Forgets every registration but the engine's built-in transform (tests start each case
    /// from it). The forgotten types stay in memory, so objects made from them stay readable.
    void Reset();

    /// Makes a component of a registered type (its hooks mask set), or nullptr.
    std::unique_ptr<Component> Create(const ComponentType& type) const;

private:
    ComponentRegistry();
    void AddBuiltIns();
    std::vector<std::unique_ptr<ComponentType>> _types;
    std::vector<std::unique_ptr<ComponentType>> _retired;
    std::unordered_map<std::string, ComponentType*> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
};

}  // namespace engine
