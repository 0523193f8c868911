#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <typeindex>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, bool isAsset)
    : _world(&world), _name(std::move(name)), _isAsset(isAsset) {
    auto t = std::make_unique<Transform>();
    t->_object = this;
    t->_type = ComponentRegistry::Global().Find(std::type_index(typeid(Transform)));
    _transform = t.get();
    _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Components go in reverse order of attachment; the transform (first) goes last.
    while (!_components.empty()) _components.pop_back();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    PropagateActive();
}

void SceneObject::PropagateActive() {
    Transform* parent = _transform->GetParent();
    bool now = _activeSelf && (!parent || parent->GetSceneObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    ApplyActiveChange(now);
    // Copy: hooks may reparent children while we walk.
    std::vector<Transform*> children = _transform->GetChildren();
    for (Transform* child : children) child->GetSceneObject()->PropagateActive();
}

void SceneObject::ApplyActiveChange(bool nowActive) {
    if (_isAsset || _world->_constructing > 0) return;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroying()) continue;
        c->OnActiveChanged(nowActive);
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            if (nowActive)
                _world->BehaviourActivated(b);
            else
                _world->BehaviourDeactivated(b);
        }
    }
    if (!nowActive) {
        for (size_t i = 0; i < _components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(_components[i].get())) _world->StopAllRoutines(b);
    }
}

void SceneObject::OnParentChanged() {
    Transform* parent = _transform->GetParent();
    auto& roots = _world->_roots;
    if (_isAsset) return;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (parent && it != roots.end()) roots.erase(it);
    if (!parent && it == roots.end()) roots.push_back(this);
}

void SceneObject::RefreshActive(bool wasActive) {
    Transform* parent = _transform->GetParent();
    bool now = _activeSelf && (!parent || parent->GetSceneObject()->_activeInHierarchy);
    if (now == wasActive) return;
    _activeInHierarchy = wasActive;  // let PropagateActive see the change
    PropagateActive();
}

int SceneObject::GetRootIndex() const {
    auto& roots = _world->_roots;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void SceneObject::SetRootIndex(int index) {
    auto& roots = _world->_roots;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (it == roots.end()) return;
    roots.erase(it);
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->_object = this;
    if (!c->_type) c->_type = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->_hooks = hooks;
    _components.push_back(std::move(component));
    _world->OnComponentAdded(c);
    c->OnAttached();
    if (!_isAsset && _activeInHierarchy && _world->_constructing == 0) {
        c->OnActiveChanged(true);
        if (auto* b = dynamic_cast<Behaviour*>(c)) _world->BehaviourActivated(b);
    }
    return c;
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = _transform;
    Transform* t = replacement.get();
    t->_object = this;
    t->_type = ComponentRegistry::Global().Find(std::type_index(typeid(*t)));
    t->CopyTransformFrom(*old);
    t->_parent = old->_parent;
    t->_children = std::move(old->_children);
    for (Transform* child : t->_children) child->_parent = t;
    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        std::replace(siblings.begin(), siblings.end(), old, t);
    }
    _world->OnComponentRemoved(old);
    _transform = t;
    _components[0] = std::move(replacement);
    _world->OnComponentAdded(t);
    t->OnAttached();
}

}  // namespace engine
