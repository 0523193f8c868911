#pragma once
#include <cstdint>
#include <memory_resource>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace BaseFramework::detail {

/// How a pool holds one item: a plain pointer for plain objects, a weak engine reference for
/// scene components (the engine may free those behind the pool's back, e.g. at a scene unload).
template <typename T, bool IsEngineObject = std::is_base_of_v<engine::Object, T>>
struct PoolSlot {
    T* item = nullptr;
    PoolSlot() = default;
    explicit PoolSlot(T* t) : item(t) {}
    T* Get() const { return item; }
    uint64_t Key() const { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item)); }
};

template <typename T>
struct PoolSlot<T, true> {
    engine::Ref<T> item;
    PoolSlot() = default;
    explicit PoolSlot(T* t) : item(t) {}
    T* Get() const { return item.Get(); }
    // The handle stays unique after the target is freed, so a dead entry can still be found.
    uint64_t Key() const {
        engine::Handle h = item.GetHandle();
        return (static_cast<uint64_t>(h.index) << 32) | h.generation;
    }
};

/// First-in first-out queue on one growing ring buffer: steady push and pop never allocate
/// (a std::deque frees and reallocates its blocks as the ring moves).
template <typename T>
class RingQueue {
public:
    bool empty() const { return _count == 0; }
    size_t size() const { return _count; }
    T& front() { return _buffer[_head]; }
    void push(T value) {
        if (_count == _buffer.size()) Grow();
        _buffer[(_head + _count) % _buffer.size()] = std::move(value);
        ++_count;
    }
    void pop() {
        _buffer[_head] = T{};
        _head = (_head + 1) % _buffer.size();
        --_count;
    }
    void clear() {
        while (!empty()) pop();
        _head = 0;
    }
    template <typename F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < _count; ++i) f(_buffer[(_head + i) % _buffer.size()]);
    }
    /// Makes room for `count` entries now, so that pushes up to that many allocate nothing.
    void Reserve(size_t count) {
        size_t size = _buffer.empty() ? 8 : _buffer.size();
        while (size < count) size *= 2;
        if (size != _buffer.size()) Grow(size);
    }

private:
    void Grow() { Grow(_buffer.empty() ? 8 : _buffer.size() * 2); }
    void Grow(size_t size) {
        std::vector<T> next(size);
        for (size_t i = 0; i < _count; ++i) next[i] = std::move(_buffer[(_head + i) % _buffer.size()]);
        _buffer.swap(next);
        _head = 0;
    }
    std::vector<T> _buffer;
    size_t _head = 0;
    size_t _count = 0;
};

/// A set of items by identity. Its nodes come from a pool resource that keeps freed nodes for
/// reuse, so steady insert and erase make no heap allocation once warm.
template <typename Slot>
class IdentitySet {
public:
    IdentitySet() = default;
    IdentitySet(const IdentitySet&) = delete;
    IdentitySet& operator=(const IdentitySet&) = delete;

    void Insert(const Slot& slot) { _map.try_emplace(slot.Key(), slot); }
    void Erase(const Slot& slot) { _map.erase(slot.Key()); }
    bool Contains(const Slot& slot) const { return _map.contains(slot.Key()); }
    size_t size() const { return _map.size(); }
    void clear() { _map.clear(); }
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& entry : _map) f(entry.second);
    }

private:
    std::pmr::unsynchronized_pool_resource _nodes;
    std::pmr::unordered_map<uint64_t, Slot> _map{&_nodes};
};

}  // namespace BaseFramework::detail
