/*
 * Ties an object's lifetime to a slot in the live table: construction and Rebirth register it,
 * Retire and destruction take it out, and weak references go absent because they look the handle
 * up there.
 */
#include "engine/scene/Object.h"

#include <cassert>
#include <vector>

#include "engine/core/BlockPool.h"

namespace engine {

namespace {
int g_nextInstanceId = 1000;
}  // namespace

Handle ObjectTable::Register(Object* object) {
    if (!_table) _table = new SlotMap<Object*>();
    SlotMap<Object*>::Id id = _table->Insert(object);
    return {id.index, id.generation};
}

void ObjectTable::Unregister(Handle handle) {
    if (_table) _table->Erase({handle.index, handle.generation});
}

Object::Object() : _handle(ObjectTable::Register(this)), _instanceId(g_nextInstanceId++) {}

Object::~Object() { ObjectTable::Unregister(_handle); }

void* Object::operator new(std::size_t size) { return BlockPool::Allocate(size); }

void Object::operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

void Object::Retire() {
    ObjectTable::Unregister(_handle);
    // Emptied so that the destructor's later Unregister names no slot.
    _handle = {};
}

void Object::Rebirth() {
    // The old handle goes first, so references to the previous life cannot reach the new one.
    ObjectTable::Unregister(_handle);
    _handle = ObjectTable::Register(this);
    _instanceId = g_nextInstanceId++;
    _destroying = false;
}

}  // namespace engine
