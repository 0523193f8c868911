/*
 * Copies a tree of scene objects in two passes. The first creates the objects and components of
 * the clone and records each source beside its counterpart; the second copies the registered
 * fields, when the record is complete, so a field may refer to an object that comes later in the
 * tree. Both lists live in a shared scratch, which nested calls must leave alone.
 */
#include "engine/scene/ObjectCloner.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Scratch {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    int depth = 0;  // a component's clone hook may clone again: only the outermost call reuses
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

struct Builder {
    World& world;
    CloneContext& ctx;
    std::vector<std::pair<const Component*, Component*>>& pairs;

    SceneObject* Clone(const SceneObject& src, Transform* parent) {
        SceneObject* dst = world.CreateObject(src.GetName(), nullptr);
        dst->SetTag(src.GetTag());
        dst->SetLayer(src.GetLayer());
        const Transform* st = src.GetTransform();
        ctx.map.emplace_back(&src, dst);
        const auto& comps = src.GetComponents();
        dst->ReserveComponents(comps.size());
        ComponentRegistry& registry = ComponentRegistry::Global();
        for (size_t i = 0; i < comps.size(); ++i) {
            const Component* sc = comps[i].get();
            if (sc->IsDestroying()) continue;
            const ComponentType* type = sc->GetType();
            if (i == 0) {
                // A new object already holds a plain Transform in slot 0, so a source with a
                // derived transform type swaps it before anything is copied into it or parented to
                // it.
                if (type && typeid(*sc) != typeid(Transform)) {
                    std::unique_ptr<Component> made = registry.Create(*type);
                    if (auto* t = dynamic_cast<Transform*>(made.get())) {
                        made.release();
                        world.ReplaceTransformOf(*dst, std::unique_ptr<Transform>(t));
                    }
                }
                Transform* dt = dst->GetTransform();
                // Also runs for a transform without a registered type, which CopyFields skips.
                world.CopyLocal(*st, *dt);
                ctx.map.emplace_back(sc, dt);
                pairs.emplace_back(sc, dt);
                continue;
            }
            if (!type || !type->factory) {
                EngineLog::Error("Instantiate: " + st->GetPath() +
                                 " has a component of an unregistered type; it is left out of the clone");
                continue;
            }
            Component* dc = dst->AddComponent(registry.Create(*type), type->hooks);
            ctx.map.emplace_back(sc, dc);
            pairs.emplace_back(sc, dc);
            if (auto* sb = dynamic_cast<const Behaviour*>(sc)) static_cast<Behaviour*>(dc)->SetEnabled(sb->IsEnabled());
        }
        if (parent) dst->GetTransform()->SetParent(parent, false);
        for (Transform* child : st->GetChildren()) Clone(*child->GetSceneObject(), dst->GetTransform());
        dst->SetActive(src.IsActiveSelf());
        return dst;
    }

    void CopyFields() {
        // Ordered by source address before the first field copier receives the context.
        std::sort(ctx.map.begin(), ctx.map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [src, dst] : pairs) {
            const ComponentType* type = src->GetType();
            if (!type) continue;
            for (const FieldInfo& f : type->fields) f.copy(*src, *dst, ctx);
        }
    }
};

}  // namespace

SceneObject* ObjectCloner::Clone(World& world, const SceneObject& original) {
    Scratch& shared = Shared();
    Scratch local;
    // The outer call may be walking its pairs when a hook clones again. Clearing the shared lists
    // would break that walk, so a call at depth 1 or more works on its own.
    Scratch& s = shared.depth == 0 ? shared : local;
    ++shared.depth;
    s.ctx.map.clear();
    s.pairs.clear();
    // The destructor lowers the depth on a throw as well; otherwise later calls would no longer
    // reuse the shared lists.
    struct Leave {
        Scratch& shared;
        ~Leave() { --shared.depth; }
    } leave{shared};
    Builder builder{world, s.ctx, s.pairs};
    SceneObject* clone = builder.Clone(original, nullptr);
    builder.CopyFields();
    return clone;
}

}  // namespace engine
