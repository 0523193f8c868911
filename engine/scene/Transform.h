#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform;

/// Hears when the world pose of a transform it watches may have changed.
class TransformWatcher {
public:
    /// Called once after the watcher's last Rearm of `t`, at its first change since; `tag` is the
    /// watcher's own, as given to Watch.
    virtual void TransformMoved(Transform& t, int tag) = 0;

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale of a scene object, and its place in the hierarchy.
/// Every scene object has exactly one (a UIRect for UI objects).
class Transform : public Component {
public:
    Vec3 GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat q);
    /// Both local values at once: one change.
    void SetLocalPositionAndRotation(Vec3 p, Quat q);
    Vec3 GetLocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 GetLocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    /// World pose; read from a cache that is recomputed only after this or a parent moved.
    Vec3 GetPosition() const {
        const Mat4& m = LocalToWorldMatrix();
        return {m.m[12], m.m[13], m.m[14]};
    }
    void SetPosition(Vec3 p);
    Quat GetRotation() const {
        if (_rotationDirty) RefreshRotation();
        return _worldRotation;
    }
    void SetRotation(Quat q);
    /// Both world values at once: one change, the parent's inverse worked out once.
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 GetLossyScale() const;

    Vec3 Forward() const { return GetRotation() * Vec3::Forward(); }
    Vec3 Up() const { return GetRotation() * Vec3::Up(); }
    Vec3 Right() const { return GetRotation() * Vec3::Right(); }

    /// The cached world matrix (valid until the next change of this transform or a parent).
    const Mat4& LocalToWorldMatrix() const {
        if (_dirty) Refresh();
        return _world;
    }
    Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return GetRotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return GetRotation().Inverse() * d; }

    void Translate(Vec3 worldDelta) { SetPosition(GetPosition() + worldDelta); }
    /// Turns so that forward points at the target.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());

    Transform* GetParent() const { return _parent; }
    /// Reparents; with worldPositionStays the world placement is kept, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& GetChildren() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by path of child names ("Fit/Content"); nullptr if there is none.
    Transform* Find(std::string_view path) const;
    /// The first descendant with that name, depth first; nullptr if there is none.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* GetRoot();
    /// "Root/Child/Leaf", for log lines.
    std::string GetPath() const;

    /// Bumped whenever the local values of this transform change.
    uint32_t GetVersion() const { return _version; }

    /// True while the cached world pose waits for a recompute.
    bool IsWorldPoseDirty() const { return _dirty; }

    /// One watcher at a time (nullptr: none) hears of changes to this transform's local values
    /// or to a parent's; it hears of the first one, and then of the first after each Rearm.
    void Watch(TransformWatcher* watcher, int tag) {
        _watcher = watcher;
        _watchTag = tag;
        _moveReported = false;
    }
    TransformWatcher* GetWatcher() const { return _watcher; }
    int GetWatchTag() const { return _watchTag; }
    /// The watcher hears of the next change again.
    void Rearm() { _moveReported = false; }

protected:
    /// Called when the local values change; UIRect extends it (and must call this one).
    virtual void OnTransformChanged() {
        ++_version;
        _localDirty = true;
        ReportMove();  // also when the world pose is dirty already: MarkDirty stops there
        MarkDirty();
    }
    void CopyTransformFrom(const Transform& other);

private:
    friend class SceneObject;
    friend class World;
    friend class ObjectStore;
    /// Invariant: when both the world matrix and the world rotation of a transform are dirty, so
    /// are those of all its descendants; marking stops there, and a clean read never looks
    /// further up than its own flag.
    /// A watcher hears of every transform whose pose goes dirty here. A transform that stays
    /// dirty was reported when it went dirty, or its watcher reads it clean before it rearms.
    void MarkDirty() {
        if (_dirty && _rotationDirty) return;
        _dirty = _rotationDirty = true;
        ReportMove();
        for (Transform* child : _children) child->MarkDirty();
    }
    void ReportMove() {
        if (!_watcher || _moveReported) return;
        _moveReported = true;
        _watcher->TransformMoved(*this, _watchTag);
    }
    void Refresh() const;
    void RefreshRotation() const;
    /// Back to a fresh transform (a recycled object's).
    void ResetForReuse();

    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint32_t _version = 0;
    mutable bool _dirty = true;          // _world waits for a recompute
    mutable bool _rotationDirty = true;  // _worldRotation waits for a recompute
    mutable bool _localDirty = true;     // _local waits for a recompute
    bool _moveReported = false;          // the watcher has heard of a change it has not rearmed for
    TransformWatcher* _watcher = nullptr;
    int _watchTag = -1;
    mutable Mat4 _local;
    mutable Mat4 _world;
    mutable Quat _worldRotation;
};

}  // namespace engine
