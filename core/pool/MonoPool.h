#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/log/Text.h"
#include "core/pool/Errors.h"
#include "core/pool/MonoPoolRoot.h"
#include "core/pool/MonoRecycleItem.h"
#include "core/pool/Pool.h"
#include "core/util/TypeName.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {

/// The process-wide registry of scene-object pools for component type T: one sub-pool per
/// name, each cloning one prototype. Main thread only.
template <typename T>
class MonoPool : public IPool<T> {
    static_assert(std::is_base_of_v<MonoRecycleItem<>, T>, "pooled scene components derive from MonoRecycleItem<T>");

public:
    /// One name's pool: a pushed object waits, inactive under the pool root, until its freeze
    /// time has passed.
    template <typename TM>
    class MPool : public Pool<TM> {
    public:
        /// The oldest cached object if its freeze time is over; otherwise nothing, so that Pop
        /// clones a new one.
        TM* PopFromCache() override {
            while (!this->_cache.empty()) {
                TM* item = this->_cache.front().Get();
                if (!item || item->IsDestroying()) {
                    this->_cache.pop();
                    this->WarnAbsentEntry();
                    continue;
                }
                if (engine::Time::time() < item->recycleTime() + item->freezeTime()) return nullptr;
                this->_cache.pop();
                return item;
            }
            return nullptr;
        }
        /// Stamps the time, parks the object under the pool root (local placement kept) and
        /// deactivates it; its components' deactivation hooks run here.
        void OnItemRecycle(TM* item) override {
            item->recycleTime(engine::Time::time());
            item->GetTransform()->SetParent(MonoPoolRoot::instance()->GetTransform(), false);
            item->GetSceneObject()->SetActive(false);
        }

        engine::Ref<engine::SceneObject> prototype;  ///< what the creator clones
    };

    /// The registry of T, made at the first use of T (which also makes sure the pool root exists).
    static MonoPool* instance() {
        // Never destroyed, like the pools of plain items.
        static MonoPool* registry = new MonoPool();
        return registry;
    }

    T* Pop() override { return Pop(FullTypeName<T>()); }
    /// Back to the sub-pool named by the object's name: false if the item is absent, destroyed
    /// or already recycled; an unregistered name logs and throws NullReferenceError.
    bool Push(T* item) override {
        if (!item || item->IsDestroying() || item->GetSceneObject()->IsDestroying() || item->isRecycled()) return false;
        const std::string& name = item->GetName();
        auto it = pools.find(name);
        if (it == pools.end()) Fail("Push", name);
        return it->second->Push(item);
    }
    /// Destroys cached and out objects of every sub-pool; the sub-pools stay registered.
    void DestoryAllObject() override {
        for (auto& entry : pools) entry.second->DestoryAllObject();
    }

    bool IsInited() const { return IsInited(FullTypeName<T>()); }
    /// Whether `name` has a sub-pool whose prototype is still there (one whose world has gone
    /// counts as not initialised, so the next Init registers it afresh).
    bool IsInited(std::string_view name) const {
        auto it = pools.find(name);
        return it != pools.end() && it->second->prototype;
    }
    MonoPool* Init(std::string_view path) { return Init(FullTypeName<T>(), path); }
    /// Registers `name` with the prototype at path + "/" + name; nothing if already registered.
    /// A missing prototype throws ArgumentNullError and registers nothing.
    MonoPool* Init(std::string_view name, std::string_view path) {
        if (IsInited(name)) return this;
        std::string full = std::string(path) + "/" + std::string(name);
        engine::SceneObject* prototype = engine::World::Current().GetResources().LoadPrototype(full);
        if (!prototype) throw ArgumentNullError("[" + FullTypeName<T>() + "] " + full + " prefab is null");
        Register(std::string(name), prototype);
        return this;
    }
    /// Registers the prototype component's object under that object's name.
    MonoPool* Init(T* prototype) {
        if (!prototype) throw ArgumentNullError("prefab");
        std::string name = prototype->GetName();
        if (IsInited(name)) return this;
        Register(std::move(name), prototype->GetSceneObject());
        return this;
    }

    MonoPool* Prepare(int count) { return Prepare(FullTypeName<T>(), count); }
    /// Makes `count` objects ready; an unregistered name only logs.
    MonoPool* Prepare(std::string_view name, int count) {
        auto it = pools.find(name);
        if (it == pools.end()) {
            LogUnInit("Prepare", name);
            return this;
        }
        it->second->Prepare(count);
        return this;
    }
    std::vector<T*> GetShowingItems() { return GetShowingItems(FullTypeName<T>()); }
    /// A new list of the sub-pool's objects that are out; an unregistered name logs and gives none.
    std::vector<T*> GetShowingItems(std::string_view name) {
        auto it = pools.find(name);
        if (it == pools.end()) {
            LogUnInit("GetShowingItems", name);
            return {};
        }
        return it->second->GetShowingItems();
    }
    /// A reused object (inactive, under the pool root) or a fresh clone placed as the prototype
    /// says; the caller parents, places and activates it. An unregistered name logs and throws.
    T* Pop(std::string_view name) {
        auto it = pools.find(name);
        if (it == pools.end()) Fail("Pop", name);
        return it->second->Pop();
    }

    std::map<std::string, std::unique_ptr<MPool<T>>, std::less<>> pools;  ///< sub-pools by name

private:
    MonoPool() { MonoPoolRoot::instance(); }

    void Register(std::string name, engine::SceneObject* prototype) {
        auto pool = std::make_unique<MPool<T>>();
        pool->prototype = prototype;
        pool->Init([proto = engine::Ref<engine::SceneObject>(prototype), name]() -> T* {
            engine::SceneObject* source = proto.Get();
            if (!source) return nullptr;
            engine::World& world = source->GetWorld();
            engine::SceneObject* clone = world.Instantiate(*source);
            // Push finds the sub-pool by this name, so it must be exactly the pool's name.
            clone->SetName(name);
            T* item = clone->GetComponent<T>();
            if (!item) {
                world.Destroy(clone);
                throw NullReferenceError("[MonoPool] " + FullTypeName<T>() + ", " + name +
                                         ": the prototype has no component of this type");
            }
            return item;
        });
        pools.insert_or_assign(std::move(name), std::move(pool));
    }
    static std::string UnInitText(std::string_view operation, std::string_view name) {
        return Format("[MonoPool] [{0}], {1}, {2}, this pool UnInit", operation, FullTypeName<T>(), name);
    }
    static void LogUnInit(std::string_view operation, std::string_view name) {
        engine::EngineLog::Error(UnInitText(operation, name));
    }
    [[noreturn]] static void Fail(std::string_view operation, std::string_view name) {
        std::string text = UnInitText(operation, name);
        engine::EngineLog::Error(text);
        throw NullReferenceError(text);
    }
};

template <typename T>
bool MonoRecycleItem<T>::ReturnToPool() {
    return MonoPool<T>::instance()->Push(static_cast<T*>(this));
}

template <typename T>
bool MonoRecycleItem2D<T>::ReturnToPool() {
    return MonoPool<T>::instance()->Push(static_cast<T*>(this));
}

}  // namespace BaseFramework
