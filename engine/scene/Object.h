#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/SlotMap.h"

namespace engine {

/// A generation-checked slot in the live-object table; passed by value. The default handle
/// (generation 0) names nothing.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object;

/// The table of live engine objects that weak references resolve through (main thread only).
class ObjectTable {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        Object* const* object = _table ? _table->Get({handle.index, handle.generation}) : nullptr;
        return object ? *object : nullptr;
    }
    static size_t LiveCount() { return _table ? _table->Size() : 0; }

private:
    // Made at the first registration and kept to the process's end: objects held by statics
    // (pools, caches) unregister during exit.
    static inline SlotMap<Object*>* _table = nullptr;
};

/// Base of scene objects and components: a handle in the live table and an instance identifier.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return _handle; }
    /// Unique per run; never reused.
    int GetInstanceID() const { return _instanceId; }
    /// True once Destroy was asked for (the object stays readable until the frame frees it).
    bool IsDestroying() const { return _destroying; }

    /// Engine objects come from recycling blocks (see BlockPool).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

protected:
    /// A recycled object starts a new life: a fresh handle and instance identifier; every
    /// reference to its previous life reads as absent.
    void Rebirth();
    /// Ends this life early (the object is kept for reuse): references read as absent.
    void Retire();

    bool _destroying = false;
    friend class World;
    friend class ObjectStore;
    friend class SceneObject;

private:
    Handle _handle;
    int _instanceId;
};

}  // namespace engine
