/*
 * Holds a scene object's components together and carries its active state down the hierarchy. A
 * change of its own flag or of its parent leads to PropagateActive, which works out the effective
 * state, runs this object's hooks through ApplyActiveChange and then visits the children. The
 * transform sits at index 0 of the component list, and Retire and ReplaceTransform depend on that
 * place. Retire strips an object down to its transform, and Revive starts it again from there.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <typeindex>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

// The first transform is wired by hand, with no OnAttached call and no notice to the object store,
// unlike one put in later by ReplaceTransform.
SceneObject::SceneObject(World& world, std::string_view name, bool isAsset)
    : _world(&world), _name(name), _isAsset(isAsset) {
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

void SceneObject::Revive(std::string_view name) {
    Rebirth();
    _transform->Rebirth();
    _transform->ResetForReuse();
    _name.assign(name);  // reuses the kept text's memory
    _tag.assign("Untagged");
    _layer = 0;
    _activeSelf = _activeInHierarchy = true;
    _persistent = false;
    _passStamp = 0;
}

void SceneObject::Retire() {
    // Components go in reverse order of attachment, as in the destructor; the transform stays.
    while (_components.size() > 1) _components.pop_back();
    _transform->ResetForReuse();
    _transform->Retire();
    Object::Retire();
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    PropagateActive();
}

void SceneObject::PropagateActive() {
    Transform* parent = _transform->GetParent();
    // The parent's flag already covers its own ancestors, so looking one level up is enough. Under
    // an inactive parent, SetActive(true) leaves this false and no hook runs until the parent
    // comes on.
    bool now = _activeSelf && (!parent || parent->GetSceneObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // The flag is set first so that hooks read the new state; a parent's hooks run before its
    // children's.
    ApplyActiveChange(now);
    // Hooks may reparent or free children while we walk: the walk goes over references kept
    // in the world's scratch stack (each level uses its own range of it).
    std::vector<Ref<Transform>>& scratch = _world->ActivationScratch();
    const size_t base = scratch.size();
    for (Transform* child : _transform->GetChildren()) scratch.emplace_back(child);
    // Nested calls push above end and trim back to it. With 2 entries in use and 3 children, this
    // level owns indices 2 to 4 and the next level starts at 5.
    const size_t end = scratch.size();
    for (size_t i = base; i < end; ++i)
        if (Transform* child = scratch[i].Get()) child->GetSceneObject()->PropagateActive();
    scratch.resize(base);
}

void SceneObject::ApplyActiveChange(bool nowActive) {
    // This holds back the hooks, not the flag, which has changed by now. For a clone,
    // World::Instantiate runs them later through ActivateTree.
    if (_isAsset || _world->_constructing > 0) return;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroying()) continue;
        c->OnActiveChanged(nowActive);
        if (auto* b = c->AsBehaviour()) {
            if (nowActive)
                _world->BehaviourActivated(b);
            else
                _world->BehaviourDeactivated(b);
        }
    }
    if (!nowActive) {
        // A second pass, after all the disable hooks, so that a routine started by one of them is
        // stopped too.
        for (size_t i = 0; i < _components.size(); ++i)
            if (auto* b = _components[i]->AsBehaviour()) _world->StopAllRoutines(b);
    }
}

void SceneObject::OnParentChanged() {
    if (!_isAsset) _world->Objects().OnParentChanged(this);
}

// SetParent passes the state it read before relinking, so moving between two active parents runs
// no hooks.
void SceneObject::RefreshActive(bool wasActive) {
    Transform* parent = _transform->GetParent();
    bool now = _activeSelf && (!parent || parent->GetSceneObject()->_activeInHierarchy);
    if (now == wasActive) return;
    _activeInHierarchy = wasActive;  // let PropagateActive see the change
    PropagateActive();
}

int SceneObject::GetRootIndex() const { return _world->Objects().RootIndex(this); }

void SceneObject::SetRootIndex(int index) { _world->Objects().SetRootIndex(this, index); }

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* c = component.get();
    c->_object = this;
    // typeid(*c) gives the dynamic type, so a component handed over as a base pointer is still
    // registered as what it is.
    if (!c->_type) c->_type = ComponentRegistry::Global().Find(std::type_index(typeid(*c)));
    if (auto* b = c->AsBehaviour()) b->_hooks = hooks;
    _components.push_back(std::move(component));
    _world->Objects().OnComponentAdded(c);
    c->OnAttached();
    if (!_isAsset && _activeInHierarchy && _world->_constructing == 0) {
        c->OnActiveChanged(true);
        if (auto* b = c->AsBehaviour()) _world->BehaviourActivated(b);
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
    for (Transform* child : t->_children) {
        child->_parent = t;
        child->MarkDirty();  // the new transform starts dirty; so must everything below it
    }
    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        // Swapped in place, which keeps the order among the siblings.
        std::replace(siblings.begin(), siblings.end(), old, t);
    }
    // The store is told while the old transform still exists; the assignment to slot 0 below frees
    // it.
    _world->Objects().OnComponentRemoved(old);
    _transform = t;
    _components[0] = std::move(replacement);
    _world->Objects().OnComponentAdded(t);
    t->OnAttached();
}

}  // namespace engine
