#include "engine/scene/Object.h"

#include <cassert>
#include <vector>

#include "engine/core/BlockPool.h"

namespace engine {

struct ObjectTableStorage {
    std::vector<ObjectTable::Slot> slots{1};  // slot 0 stays empty
    uint32_t freeHead = 0;
    size_t live = 0;
    void Sync() {
        ObjectTable::_slots = slots.data();
        ObjectTable::_size = static_cast<uint32_t>(slots.size());
    }
};

namespace {
ObjectTableStorage& Storage() {
    static ObjectTableStorage storage;
    return storage;
}
int g_nextInstanceId = 1000;
}  // namespace

Handle ObjectTable::Register(Object* object) {
    auto& st = Storage();
    uint32_t index;
    if (st.freeHead != 0) {
        index = st.freeHead;
        st.freeHead = st.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(st.slots.size());
        st.slots.push_back({});
        st.Sync();
    }
    Slot& s = st.slots[index];
    s.object = object;
    s.nextFree = 0;
    ++st.live;
    return {index, s.generation};
}

void ObjectTable::Unregister(Handle handle) {
    auto& st = Storage();
    if (handle.index == 0 || handle.index >= st.slots.size()) return;
    Slot& s = st.slots[handle.index];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s.nextFree = st.freeHead;
    st.freeHead = handle.index;
    --st.live;
}

size_t ObjectTable::LiveCount() { return Storage().live; }

Object::Object() : _handle(ObjectTable::Register(this)), _instanceId(g_nextInstanceId++) {}

Object::~Object() { ObjectTable::Unregister(_handle); }

void* Object::operator new(std::size_t size) { return BlockPool::Allocate(size); }

void Object::operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

void Object::Retire() {
    ObjectTable::Unregister(_handle);
    _handle = {};
}

void Object::Rebirth() {
    ObjectTable::Unregister(_handle);
    _handle = ObjectTable::Register(this);
    _instanceId = g_nextInstanceId++;
    _destroying = false;
}

}  // namespace engine
