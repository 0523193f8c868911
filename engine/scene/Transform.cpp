/*
 * Turns local position, rotation and scale into world poses and keeps the parent and child links.
 * Setters write local values and call OnTransformChanged, which bumps the version, reports to the
 * watcher and marks the subtree dirty; nothing is recomputed until a getter finds its dirty flag
 * set. World setters first convert into the parent's space, so only local values are ever the
 * source. Reparenting and reordering end in the same call.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/SceneObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    OnTransformChanged();
}

void Transform::SetLocalRotation(Quat q) {
    _localRotation = q;
    OnTransformChanged();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    _localPosition = p;
    _localRotation = q;
    OnTransformChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    OnTransformChanged();
}

// Reading the parent's matrix refreshes dirty ancestors first, so a matrix never turns clean under
// a dirty one, which MarkDirty relies on to stop early. A moved parent leaves _localDirty unset,
// so the local matrix is then reused.
void Transform::Refresh() const {
    if (_localDirty) {
        _local = Mat4::TRS(_localPosition, _localRotation, _localScale);
        _localDirty = false;
    }
    if (_parent)
        Mat4::AffineProductInto(_parent->LocalToWorldMatrix(), _local, _world);
    else
        _world = _local;
    _dirty = false;
}

void Transform::RefreshRotation() const {
    _worldRotation = _parent ? _parent->GetRotation() * _localRotation : _localRotation;
    _rotationDirty = false;
}

// The version goes up rather than back to zero, so a reader that kept the old number still sees a
// change.
void Transform::ResetForReuse() {
    _localPosition = {};
    _localRotation = {};
    _localScale = {1, 1, 1};
    _parent = nullptr;
    _children.clear();  // keeps its memory for the next life
    ++_version;
    _dirty = _rotationDirty = _localDirty = true;
    ReportMove();
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->WorldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(_parent ? (_parent->GetRotation().Inverse() * q).Normalized() : q);
}

// Writes the fields directly rather than through the two setters, so the version rises once.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (_parent) {
        _localPosition = _parent->WorldToLocalMatrix().MultiplyPoint3x4(p);
        _localRotation = (_parent->GetRotation().Inverse() * q).Normalized();
    } else {
        _localPosition = p;
        _localRotation = q;
    }
    OnTransformChanged();
}

// Multiplies scales axis by axis and ignores rotations in between: a local 2 under a parent of 3
// gives 6.
Vec3 Transform::GetLossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - GetPosition();
    // A target within about a millionth of a unit gives no direction, so the rotation stays.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    assert(parent != this && !(parent && parent->IsChildOf(this)) && "parenting would make a cycle");
    Vec3 worldPos{};
    Quat worldRot{};
    Vec3 worldScale{};
    // The world values must be read before the links change, as they depend on the old parent.
    if (worldPositionStays) {
        worldPos = GetPosition();
        worldRot = GetRotation();
        worldScale = GetLossyScale();
    }
    SceneObject* object = GetSceneObject();
    bool wasActive = object->IsActiveInHierarchy();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkDirty();  // the subtree now hangs under another pose
    object->OnParentChanged();
    if (worldPositionStays) {
        Vec3 parentScale = parent ? parent->GetLossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; a parent axis near zero
        // keeps the world value instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        _localRotation = parent ? (parent->GetRotation().Inverse() * worldRot).Normalized() : worldRot;
        _localPosition = parent ? parent->WorldToLocalMatrix().MultiplyPoint3x4(worldPos) : worldPos;
    }
    OnTransformChanged();
    object->RefreshActive(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return GetSceneObject()->GetRootIndex();
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        GetSceneObject()->SetRootIndex(index);
        return;
    }
    auto& list = _parent->_children;
    // Removed first, so the index counts places among the other siblings: moving A to 1 in A, B, C
    // gives B, A, C.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    OnTransformChanged();
}

// The huge index is clamped to the end of the parent's list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes one name per turn, "Fit" then "Content". The first child with a matching name is followed
// without trying later namesakes, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->GetName() == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->GetName() == name) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

// Counts a transform as its own child, and returns false for a null ancestor.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == ancestor) return true;
    return false;
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

std::string Transform::GetPath() const {
    std::string path = GetName();
    for (const Transform* p = _parent; p; p = p->_parent) path = p->GetName() + "/" + path;
    return path;
}

void Transform::CopyTransformFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotation = other._localRotation;
    _localScale = other._localScale;
    OnTransformChanged();
}

}  // namespace engine
