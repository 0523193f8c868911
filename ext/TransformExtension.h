#pragma once
#include <functional>
#include <string>

#include "core/pool/Errors.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIRect.h"

namespace BaseFramework {

/// Operations on transforms. The plain accessors and setters expect a present transform; the
/// others do nothing for a null one. Setters return the transform, for chaining.
class TransformExtension {
public:
    TransformExtension() = delete;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;
    using Quat = engine::Quat;
    using Transform = engine::Transform;

    /// Local position zero, local rotation identity, local scale one.
    template <typename T>
    static T* Reset(T* t) {
        t->SetLocalPosition({});
        t->SetLocalRotation({});
        t->SetLocalScale(Vec3::One());
        return t;
    }

    static Vec3 GetLocalPosition(const Transform* t) { return t->GetLocalPosition(); }
    template <typename T>
    static T* LocalPosition(T* t, Vec3 p) { return t->SetLocalPosition(p), t; }
    template <typename T>
    static T* LocalPositionX(T* t, float x) { return LocalPosition(t, WithX(t->GetLocalPosition(), x)); }
    template <typename T>
    static T* LocalPositionY(T* t, float y) { return LocalPosition(t, WithY(t->GetLocalPosition(), y)); }
    template <typename T>
    static T* LocalPositionZ(T* t, float z) { return LocalPosition(t, WithZ(t->GetLocalPosition(), z)); }
    template <typename T>
    static T* LocalPositionReset(T* t) { return LocalPosition(t, Vec3::Zero()); }

    static Vec3 GetPosition(const Transform* t) { return t->GetPosition(); }
    template <typename T>
    static T* Position(T* t, Vec3 p) { return t->SetPosition(p), t; }
    template <typename T>
    static T* PositionX(T* t, float x) { return Position(t, WithX(t->GetPosition(), x)); }
    template <typename T>
    static T* PositionY(T* t, float y) { return Position(t, WithY(t->GetPosition(), y)); }
    template <typename T>
    static T* PositionZ(T* t, float z) { return Position(t, WithZ(t->GetPosition(), z)); }
    template <typename T>
    static T* PositionReset(T* t) { return Position(t, Vec3::Zero()); }

    static Quat GetLocalRotation(const Transform* t) { return t->GetLocalRotation(); }
    template <typename T>
    static T* LocalRotation(T* t, Quat q) { return t->SetLocalRotation(q), t; }
    template <typename T>
    static T* LocalRotationReset(T* t) { return LocalRotation(t, Quat::Identity()); }
    static Quat Rotation(const Transform* t) { return t->GetRotation(); }
    template <typename T>
    static T* Rotation(T* t, Quat q) { return t->SetRotation(q), t; }
    template <typename T>
    static T* RotationReset(T* t) { return Rotation(t, Quat::Identity()); }

    static Vec3 GetLocalEulerAngles(const Transform* t) { return t->GetLocalEulerAngles(); }
    template <typename T>
    static T* LocalEulerAngles(T* t, Vec3 degrees) { return t->SetLocalEulerAngles(degrees), t; }
    template <typename T>
    static T* LocalEulerAnglesReset(T* t) { return LocalEulerAngles(t, Vec3::Zero()); }

    static Vec3 GetLocalScale(const Transform* t) { return t->GetLocalScale(); }
    template <typename T>
    static T* LocalScale(T* t, Vec3 s) { return t->SetLocalScale(s), t; }
    /// The same scale on every axis.
    template <typename T>
    static T* LocalScale(T* t, float s) { return LocalScale(t, Vec3{s, s, s}); }
    template <typename T>
    static T* LocalScaleX(T* t, float x) { return LocalScale(t, WithX(t->GetLocalScale(), x)); }
    template <typename T>
    static T* LocalScaleY(T* t, float y) { return LocalScale(t, WithY(t->GetLocalScale(), y)); }
    template <typename T>
    static T* LocalScaleZ(T* t, float z) { return LocalScale(t, WithZ(t->GetLocalScale(), z)); }
    template <typename T>
    static T* LocalScaleReset(T* t) { return LocalScale(t, Vec3::One()); }
    static Vec3 GetLossyScale(const Transform* t) { return t->GetLossyScale(); }

    static Vec2 GetAnchoredPosition(const engine::UIRect* t) { return t->GetAnchoredPosition(); }
    static engine::UIRect* AnchoredPosition(engine::UIRect* t, Vec2 p) { return t->SetAnchoredPosition(p), t; }

    /// Destroys every direct child after defaultDelay seconds of game time.
    static Transform* DestroyAllChildren(Transform* t, float defaultDelay = 0);
    /// Sets every direct child (every descendant when recursive) active or inactive.
    static Transform* SetActiveAllChildren(Transform* t, bool active, bool recursive = false);

    /// The first direct child that satisfies the predicate (without one: the first child); null if none.
    static Transform* FindChild(const Transform* t, const std::function<bool(Transform*)>& predicate = {});
    /// The first direct child's T that satisfies the predicate (without one: the first child that has a T).
    template <typename C>
    static C* FindChild(const Transform* t, const std::function<bool(C*)>& predicate = {}) {
        if (!t) return nullptr;
        for (Transform* child : t->GetChildren()) {
            C* found = child->GetSceneObject()->GetComponent<C>();
            if (found && (!predicate || predicate(found))) return found;
        }
        return nullptr;
    }
    /// The first direct child whose own active flag is set.
    static Transform* FindFirstActiveChild(const Transform* t);
    template <typename C>
    static C* FindFirstActiveChild(const Transform* t) {
        return FindChild<C>(t, [](C* c) { return c->GetSceneObject()->IsActiveSelf(); });
    }
    /// The first direct child whose own active flag is clear.
    static Transform* FindFirstInactiveChild(const Transform* t);
    template <typename C>
    static C* FindFirstInactiveChild(const Transform* t) {
        return FindChild<C>(t, [](C* c) { return !c->GetSceneObject()->IsActiveSelf(); });
    }

    /// Takes target's parent, local position, rotation and scale; nothing when either is null.
    static Transform* CopyInfo(Transform* t, const Transform* target);
    /// The names from the root down to t joined by "/"; empty for a null transform.
    static std::string GetPath(const Transform* t) { return t ? t->GetPath() : std::string(); }
    /// Sets the parent (null: the root).
    static Transform* Parent(Transform* t, Transform* parent, bool worldPositionStays = true);
    static Transform* LastSibling(Transform* t);
    static Transform* FirstSibling(Transform* t);
    static Transform* SiblingIndex(Transform* t, int index);
    /// Sets the size of a UI rectangle; nothing for other transforms.
    static Transform* SetSizeDelta(Transform* t, Vec2 size);

    /// The world rectangle of a UI rectangle: its size times the world scale, centred on its
    /// world position. Throws NullReferenceError "[GetWordRect] transform is null" for a null
    /// transform or one that is not a UI rectangle.
    static engine::Rect GetWordRect(const Transform* t);
    /// Whether the point lies in GetWordRect scaled about its centre by rectScale. A screen
    /// point (worldSpace false) is first taken onto the rectangle's plane; UI world space is
    /// the screen itself, so this is the engine's own screen-to-UI conversion.
    static bool IsPositionIn(const Transform* t, Vec3 position, bool worldSpace = false, float rectScale = 1);

private:
    static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
    static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
};

}  // namespace BaseFramework
