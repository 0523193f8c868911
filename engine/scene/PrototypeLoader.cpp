/*
 * Builds an asset tree from JSON and can turn it into live objects. Build checks each node,
 * creates its object and applies the plain keys, the transform, the components and then the
 * children, while the context carries the path of the current object. LoadPrototypeTree wraps
 * this, runs the fixups at the end and destroys a half-built tree on failure. The code relies on
 * the context's Fail not returning: what follows a failed check uses the value without another
 * test.
 */
#include "engine/scene/PrototypeLoader.h"

#include <nlohmann/json.hpp>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The reserved names are keys that Build reads itself; any other key must match a registered
// field, so a misspelt one is an error and not silently ignored.
void LoadFields(Component& c, const ComponentType& type, const nlohmann::json& json, LoadContext& ctx,
                std::initializer_list<const char*> reserved) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool skip = false;
        for (const char* r : reserved) skip = skip || it.key() == r;
        if (skip) continue;
        const FieldInfo* field = type.FindField(it.key());
        if (!field) ctx.Fail(type.name + "." + it.key(), "unknown field");
        field->load(c, it.value(), ctx);
    }
}

SceneObject* Build(World& world, const nlohmann::json& json, LoadContext& ctx, Transform* parent) {
    if (!json.is_object()) ctx.Fail("", "an object must be a JSON object");
    const auto n = json.find("name");
    if (n != json.end() && !n->is_string()) ctx.Fail("name", "expected a text");
    // The view points into the JSON value, so no copy is made; it is valid only while that value
    // lives.
    const std::string_view name = n != json.end() ? std::string_view(n->get_ref<const std::string&>()) : "Object";
    // The path grows and shrinks in place as the tree is walked.
    const std::size_t savedPathSize = ctx.objectPath.size();
    // For a child Arm of Root, the saved size is 4 and the path becomes Root/Arm; the resize to 4
    // at the end restores Root.
    if (savedPathSize > 0) ctx.objectPath += '/';
    ctx.objectPath += name;
    SceneObject* object = world.CreateAssetObject(name, parent);
    // Recorded at once, because after a throw Build returns nothing and the caller still has to
    // find the partial tree.
    if (!ctx.root) ctx.root = object;

    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const auto& value = it.value();
        if (key == "name" || key == "children" || key == "components" || key == "transform") continue;
        if (key == "active") {
            if (!value.is_boolean()) ctx.Fail(key, "expected true or false");
            object->SetActive(value.get<bool>());
        } else if (key == "layer") {
            // The value -1 stands for every unusable input: an unknown name, a fraction such as
            // 2.5, or an integer that does not convert. A readable number such as 32 fails on the
            // range instead.
            int layer = -1;
            if (value.is_string()) layer = LayerMask::NameToLayer(value.get<std::string>());
            else if (value.is_number_integer() && !detail::NumberAs(value, layer)) layer = -1;
            if (layer < 0 || layer > 31) ctx.Fail(key, "expected a layer number 0-31 or a layer name");
            object->SetLayer(layer);
        } else if (key == "tag") {
            if (!value.is_string()) ctx.Fail(key, "expected a text");
            object->SetTag(value.get<std::string>());
        } else {
            ctx.Fail(key, "unknown key");
        }
    }

    ComponentRegistry& registry = ComponentRegistry::Global();
    if (auto t = json.find("transform"); t != json.end()) {
        if (!t->is_object()) ctx.Fail("transform", "expected an object");
        // Checked before the value call below, which would throw the JSON library's own type error
        // for a type that is not a text.
        if (auto n = t->find("type"); n != t->end() && !n->is_string()) ctx.Fail("transform.type", "expected a text");
        const ComponentType* type = registry.Find(t->value("type", std::string("Transform")));
        if (!type || !type->isTransform) ctx.Fail("transform.type", "not a registered transform type");
        if (type->name != "Transform") {
            std::unique_ptr<Component> made = registry.Create(*type);
            // Swapped in while the object hangs nowhere: the new transform starts from its own
            // defaults, not from a place worked out against the parent by the plain transform.
            if (parent) object->GetTransform()->SetParent(nullptr, false);
            world.ReplaceTransformOf(*object, std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
            if (parent) object->GetTransform()->SetParent(parent, false);
        }
        // The transform is fetched again here, since the swap above may have replaced it.
        LoadFields(*object->GetTransform(), *type, *t, ctx, {"type"});
    }
    if (auto comps = json.find("components"); comps != json.end()) {
        if (!comps->is_array()) ctx.Fail("components", "expected a list");
        object->ReserveComponents(comps->size() + 1);  // and the transform
        for (const auto& cj : *comps) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.Fail("components", "each component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = registry.Find(typeName);
            if (!type || !type->factory) ctx.Fail(typeName, "unknown component type");
            // A transform may not enter as an additional component; the object already has its
            // one.
            if (type->isTransform) ctx.Fail(typeName, "a transform type belongs under \"transform\"");
            Component* c = object->AddComponent(registry.Create(*type), type->hooks);
            // The enabled flag is not a registered field, so it is applied here and reserved in
            // the field loading below.
            if (auto e = cj.find("enabled"); e != cj.end()) {
                auto* b = dynamic_cast<Behaviour*>(c);
                if (!b || !e->is_boolean()) ctx.Fail(typeName + ".enabled", "only behaviours have an enabled flag");
                b->SetEnabled(e->get<bool>());
            }
            LoadFields(*c, *type, cj, ctx, {"type", "enabled"});
        }
    }
    if (auto children = json.find("children"); children != json.end()) {
        if (!children->is_array()) ctx.Fail("children", "expected a list");
        // Children come last, so they attach to the transform that stays and not to one swapped
        // out above.
        for (const auto& child : *children) Build(world, child, ctx, object->GetTransform());
    }
    // A throw skips this line, so the context still holds the path of the object being read when
    // LoadPrototypeTree calls Fail.
    ctx.objectPath.resize(savedPathSize);
    return object;
}

}  // namespace

SceneObject* LoadPrototypeTree(World& world, const nlohmann::json& json, LoadContext& ctx) {
    // Build records a root only while this is null, so a context used before must be reset.
    ctx.root = nullptr;
    SceneObject* root = nullptr;
    try {
        root = Build(world, json, ctx, nullptr);
        // Runs when the whole tree exists, and inside the try, so a failing fixup also removes the
        // tree.
        ctx.RunFixups();
    } catch (const nlohmann::json::exception& e) {
        // A value of another kind than a reader took for granted is still the content's fault:
        // it must reach the loader's callers as a content error, which they report, and never
        // as the JSON library's own exception, which ends the game.
        if (ctx.root) world.DestroyAssetTree(ctx.root);
        // Cleared before Fail throws, so the context does not keep a pointer to the destroyed
        // tree. The handler below does not catch an exception thrown from this one, so the tree is
        // not destroyed twice.
        ctx.root = nullptr;
        ctx.Fail("", e.what());
    } catch (...) {
        if (ctx.root) world.DestroyAssetTree(ctx.root);
        throw;
    }
    return root;
}

SceneObject* InstantiateFromJson(World& world, const nlohmann::json& json, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.resources = &world.GetResources();
    SceneObject* prototype = LoadPrototypeTree(world, json, ctx);
    // The prototype is an asset and runs no hooks; the live object is a separate instance, so the
    // prototype can go right after.
    SceneObject* live = world.Instantiate(*prototype);
    world.DestroyAssetTree(prototype);
    return live;
}

}  // namespace engine
