#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

/// A generation-checked slot table: values live in slots that are reused through a free list,
/// and an `Id` names one value for as long as it lives. Erasing bumps the slot's generation, so
/// an id kept past its value reads as absent instead of reaching the slot's next tenant.
/// Pointers from Get stay valid until the next insertion (the slots may move).
template <class T>
class SlotMap {
public:
    /// Index and generation; the default id names nothing.
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;
        constexpr bool operator==(const Id&) const = default;
        constexpr explicit operator bool() const { return generation != 0; }
    };

    /// Constructs a value in a free slot (or a new one); returns its id.
    template <class... Args>
    Id Emplace(Args&&... args) {
        uint32_t index;
        if (_freeHead != NONE) {
            index = _freeHead;
            _freeHead = _slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& s = _slots[index];
        s.value.emplace(std::forward<Args>(args)...);
        s.nextFree = NONE;
        ++_size;
        return {index, s.generation};
    }
    Id Insert(T value) { return Emplace(std::move(value)); }

    /// The value, or null once erased (the generation no longer matches).
    T* Get(Id id) {
        if (id.index >= _slots.size()) return nullptr;
        Slot& s = _slots[id.index];
        return s.generation == id.generation && s.value ? &*s.value : nullptr;
    }
    const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
    bool Contains(Id id) const { return Get(id) != nullptr; }

    /// Destroys the value, bumps the generation and frees the slot; false if the id was stale.
    bool Erase(Id id) {
        if (!Get(id)) return false;
        Slot& s = _slots[id.index];
        s.value.reset();
        if (++s.generation == 0) s.generation = 1;  // 0 is the "no id" generation
        s.nextFree = _freeHead;
        _freeHead = id.index;
        --_size;
        return true;
    }

    /// Live values.
    size_t Size() const { return _size; }
    bool Empty() const { return _size == 0; }
    /// Slots made so far (live and free): the index bound for walks by index.
    size_t SlotCount() const { return _slots.size(); }
    /// The live value at a slot index, or null.
    T* AtIndex(size_t index) {
        return index < _slots.size() && _slots[index].value ? &*_slots[index].value : nullptr;
    }
    /// The id of the value at a live slot index.
    Id IdAt(size_t index) const {
        assert(index < _slots.size() && _slots[index].value);
        return {static_cast<uint32_t>(index), _slots[index].generation};
    }
    /// Calls f(id, value) for every live value in slot order.
    template <class F>
    void ForEach(F&& f) {
        for (size_t i = 0; i < _slots.size(); ++i)
            if (_slots[i].value) f(Id{static_cast<uint32_t>(i), _slots[i].generation}, *_slots[i].value);
    }
    /// Erases every value; ids handed out before stay stale forever.
    void Clear() {
        for (size_t i = 0; i < _slots.size(); ++i)
            if (_slots[i].value) Erase(IdAt(i));
    }
    /// Room for `count` slots without growing.
    void Reserve(size_t count) { _slots.reserve(count); }

private:
    static constexpr uint32_t NONE = UINT32_MAX;
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
        uint32_t nextFree = NONE;
    };
    std::vector<Slot> _slots;
    uint32_t _freeHead = NONE;
    size_t _size = 0;
};

}  // namespace engine
