#pragma once
#include <atomic>

#include "core/singleton/ISingleton.h"
#include "core/util/TypeName.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace BaseFramework {

/// A scene-object singleton: the component placed in the scene, or made on first access on a
/// new object named after T's full type name. Its object survives scene changes by default.
template <typename T>
class MonoSingleton : public engine::Behaviour, public ISingleton {
public:
    /// The registered component: found among the live objects, or created.
    static T* instance() {
        if (T* t = _instance.Get()) return t;
        engine::World& world = engine::World::Current();
        _instance = world.FindObjectOfType<T>();
        if (!_instance && _lock.exchange(1) == 0) {
            try {
                if (!_instance) {
                    engine::SceneObject* object = world.CreateObject(FullTypeName<T>());
                    T* component = object->AddComponent<T>();
                    _instance = component;
                    component->DoInit();
                }
            } catch (...) {
                _lock.exchange(0);
                throw;
            }
            _lock.exchange(0);
        }
        return _instance.Get();
    }

    /// Whether the object is marked to survive scene changes when initialised.
    virtual bool isDontDestory() const { return true; }

    /// Registers this component, or destroys its object when another one is registered.
    void OnCreate() override {
        T* found = instance();
        if (!found) {
            _instance = static_cast<T*>(this);
            DoInit();
        } else if (found != static_cast<T*>(this)) {
            GetWorld().Destroy(GetSceneObject());
        }
    }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }
    /// Unregisters and destroys the object when this component is the registered one.
    void Dispose() override {
        if (_instance.Get() != static_cast<T*>(this)) return;
        _instance.Reset();
        GetWorld().Destroy(GetSceneObject());
    }
    void OnInit() override {}

    /// Runs the set-up once per component.
    void DoInit() {
        if (_isInited) return;
        _isInited = true;
        if (isDontDestory()) GetWorld().DontDestroyOnLoad(GetSceneObject());
        OnInit();
    }
    /// True when this component is the registered instance (a duplicate's creation hook is not).
    bool IsRegisteredInstance() const { return _instance.Get() == static_cast<const T*>(this); }

private:
    bool _isInited = false;
    static inline engine::Ref<T> _instance;
    static inline std::atomic<int> _lock{0};
};

}  // namespace BaseFramework
