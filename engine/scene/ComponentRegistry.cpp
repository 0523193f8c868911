/*
 * Turns JSON content into component fields and keeps the table of component types that supplies
 * the loaders. A registered type carries a factory and a field list; each field's loader converts
 * a JSON value through a FieldCodec and reports bad input by throwing a ContentError through
 * LoadContext::Fail. References between objects cannot be resolved while the tree is still being
 * read, so AddFixup records them and RunFixups must be called once the whole tree exists. The
 * registry owns its types on the heap and hands out raw pointers to them, which stay valid even
 * across Reset.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cstdio>

#include "engine/scene/FieldCodec.h"

namespace engine {

// Empty parts are left out along with their separator, so a fault with no field reads "file ›
// Root/Arm: message". It does not return, and callers rely on that by using checked values
// straight after the call.
void LoadContext::Fail(std::string_view field, std::string_view message) const {
    std::string text = file.empty() ? std::string("<memory>") : file;
    if (!objectPath.empty()) text += " \u203a " + objectPath;
    if (!field.empty()) text += " \u203a " + std::string(field);
    text += ": ";
    text += message;
    throw ContentError(text);
}

namespace detail {

void FieldFail(const LoadContext& ctx, std::string_view field, std::string_view message) { ctx.Fail(field, message); }

// The length must match n exactly. Values are written as they are read, so a failure at item 2
// leaves items 0 and 1 already changed in out.
void ReadFloats(const nlohmann::json& j, float* out, int n, const LoadContext& ctx, std::string_view field) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.Fail(field, "expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) ctx.Fail(field, "expected a list of numbers");
        if (!NumberAs(j[static_cast<size_t>(i)], out[i])) ctx.Fail(field, "a number of the list is out of range");
    }
}

// An empty path and "." both mean the root and are handled before the child lookup. The result is
// never null, because a failed lookup throws.
SceneObject* ResolvePath(const LoadContext& ctx, std::string_view path, std::string_view field) {
    if (!ctx.root) ctx.Fail(field, "no prototype root to resolve a path against");
    if (path.empty() || path == ".") return ctx.root;
    Transform* t = ctx.root->GetTransform()->Find(path);
    if (!t) ctx.Fail(field, "no child at '" + std::string(path) + "'");
    return t->GetSceneObject();
}

ItemField::ItemField(std::string_view field, std::size_t index) {
    // snprintf returns the length the full text needs, even when it had to cut it. For "points"
    // and 3 that is 9, which fits; a result of 96 or more means the buffer holds a truncated name,
    // so the text is built again in _long, which View prefers when it is not empty.
    const int n = std::snprintf(_short, sizeof _short, "%.*s[%zu]", static_cast<int>(field.size()), field.data(), index);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof _short) {
        _size = static_cast<std::size_t>(n);
    } else {
        _long = std::string(field) + "[" + std::to_string(index) + "]";
    }
}

}  // namespace detail

void LoadContext::AddFixup(void (*resolve)(LoadContext&, void*, std::string_view, std::string_view), void* target,
                           std::string_view path, std::string_view field) {
    // The offset is taken before the texts are appended, so it marks where they will start. With
    // path "Arm/Spawn", field "target" and object path "Root" in an empty buffer, the fixup stores
    // offset 0 and sizes 9, 6 and 4, and the next one starts at 19. Offsets stay right when the
    // buffer grows, where pointers would dangle.
    fixups.push_back({resolve, target, fixupText.size(), static_cast<std::uint32_t>(path.size()),
                      static_cast<std::uint32_t>(field.size()), static_cast<std::uint32_t>(objectPath.size())});
    // The order path, field, objectPath must match the slicing in RunFixups.
    fixupText.append(path).append(field).append(objectPath);
}

// A resolver must not call AddFixup: growing the list or the text buffer would invalidate the loop
// and the views being read.
void LoadContext::RunFixups() {
    const std::string savedPath = objectPath;
    const std::string_view text(fixupText);
    for (const Fixup& fix : fixups) {
        const std::string_view path = text.substr(fix.text, fix.pathSize);
        const std::string_view field = text.substr(fix.text + fix.pathSize, fix.fieldSize);
        // A fault is named at the object whose field holds the reference.
        objectPath.assign(text.substr(fix.text + fix.pathSize + fix.fieldSize, fix.objectPathSize));
        fix.resolve(*this, fix.target, path, field);
    }
    fixups.clear();
    fixupText.clear();
    objectPath = savedPath;
}

// Four items are a quaternion, normalised so that rounded content still gives a unit rotation.
// Everything else is read as three Euler angles, so a list of any other length fails with a
// message asking for 3 numbers.
void FieldCodec<Quat>::Load(const nlohmann::json& j, Quat& out, LoadContext& ctx, std::string_view field) {
    if (j.is_array() && j.size() == 4) {
        float v[4];
        detail::ReadFloats(j, v, 4, ctx, field);
        out = Quat{v[0], v[1], v[2], v[3]}.Normalized();
        return;
    }
    float e[3];
    detail::ReadFloats(j, e, 3, ctx, field);
    out = Quat::Euler(e[0], e[1], e[2]);
}

void FieldCodec<Color>::Load(const nlohmann::json& j, Color& out, LoadContext& ctx, std::string_view field) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned value = 0;
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &value) != 1)
            ctx.Fail(field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
        // The length tells the two forms apart. In the longer one alpha is the lowest byte:
        // "#FF000080" gives colour 0xFF0000 and alpha 128 / 255, about 0.5. The shorter one passes
        // no alpha.
        if (s.size() == 7)
            out = Color::Hex(value);
        else
            out = Color::Hex(value >> 8, (value & 0xff) / 255.0f);
        return;
    }
    // Three components mean an opaque colour; any other shape goes on to the four-number read,
    // which rejects what does not fit.
    if (j.is_array() && j.size() == 3) {
        float v[3];
        detail::ReadFloats(j, v, 3, ctx, field);
        out = {v[0], v[1], v[2], 1.0f};
        return;
    }
    float v[4];
    detail::ReadFloats(j, v, 4, ctx, field);
    out = {v[0], v[1], v[2], v[3]};
}

// A linear search in which the first match wins, so where two fields share a name the one added
// earlier is found.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

namespace {
// The transform's fields act on the private values through its public operations.
struct TransformAccess {
    static void Register(ComponentRegistry& registry, ComponentType& type) {
        (void)registry;
        auto add = [&](const char* name, auto load) {
            FieldInfo f;
            f.name = name;
            f.load = load;
            f.copy = [](const Component&, Component&, const CloneContext&) {};  // copied whole by the cloner
            type.fields.push_back(std::move(f));
        };
        add("position", [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Vec3 v;
            FieldCodec<Vec3>::Load(j, v, ctx, "position");
            static_cast<Transform&>(c).SetLocalPosition(v);
        });
        add("rotation", [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Quat q;
            FieldCodec<Quat>::Load(j, q, ctx, "rotation");
            static_cast<Transform&>(c).SetLocalRotation(q);
        });
        add("scale", [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            Vec3 v;
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            if (j.is_number()) {
                float s = 0;
                if (!detail::NumberAs(j, s)) ctx.Fail("scale", "the number is out of range");
                v = {s, s, s};
            } else {
                FieldCodec<Vec3>::Load(j, v, ctx, "scale");
            }
            static_cast<Transform&>(c).SetLocalScale(v);
        });
    }
};
}  // namespace

ComponentRegistry::ComponentRegistry() { AddBuiltIns(); }

// Components keep a raw pointer to their type, so the types are moved to _retired rather than
// freed. Both maps point at the old types and must be emptied before the built-ins are added
// again.
void ComponentRegistry::Reset() {
    for (auto& type : _types) _retired.push_back(std::move(type));
    _types.clear();
    _byName.clear();
    _byType.clear();
    AddBuiltIns();
}

void ComponentRegistry::AddBuiltIns() {
    auto type = std::make_unique<ComponentType>();
    type->name = "Transform";
    type->type = std::type_index(typeid(Transform));
    type->isTransform = true;
    type->factory = [] { return std::make_unique<Transform>(); };
    TransformAccess::Register(*this, *type);
    // The maps take their raw pointers before the type is moved into _types, after which the local
    // pointer is null. The heap object itself does not move, so the pointers hold when the vector
    // grows.
    _byName[type->name] = type.get();
    _byType[type->type] = type.get();
    _types.push_back(std::move(type));
}

// Built on first use, so registrations can reach it regardless of the order in which other statics
// are initialised.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    // The map is keyed by std::string, so each lookup by name makes a temporary string.
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// Add sets no factory for abstract types or those without a default constructor, so callers must
// expect null for them.
std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& type) const {
    if (!type.factory) return nullptr;
    return type.factory();
}

}  // namespace engine
