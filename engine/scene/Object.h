#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// A generation-checked slot in the live-object table; passed by value.
struct Handle {
    uint32_t index = 0;       ///< 0 is never a live slot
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
        if (handle.index == 0 || handle.index >= _size) return nullptr;
        const Slot& s = _slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static inline Slot* _slots = nullptr;
    static inline uint32_t _size = 0;
    friend struct ObjectTableStorage;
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
