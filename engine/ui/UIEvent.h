#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners added and removed by code (a button's click, a slider's value change).
/// Listeners run in the order they were added; a listener added during Invoke first runs at the
/// next Invoke, one removed during Invoke does not run after its removal.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns its id for RemoveListener (ids are never 0).
    int AddListener(Listener listener) {
        int id = _nextId++;
        _entries.push_back({id, std::move(listener)});
        return id;
    }
    /// Removes the listener with that id; false when there is none.
    bool RemoveListener(int id) {
        for (Entry& e : _entries) {
            if (e.id == id) {
                e.id = 0;
                ++_holes;
                Compact();
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (Entry& e : _entries)
            if (e.id != 0) {
                e.id = 0;
                ++_holes;
            }
        Compact();
    }
    size_t ListenerCount() const { return _entries.size() - _holes; }

    /// Calls the listeners; an exception from one propagates after the list is left consistent.
    void Invoke(Args... args) {
        ++_invoking;
        struct Done {
            UIEvent* self;
            ~Done() {
                --self->_invoking;
                self->Compact();
            }
        } done{this};
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (_entries[i].id == 0) continue;
            // Run a copy: the listener may remove itself, and the entry's function with it.
            Listener call = _entries[i].listener;
            call(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    void Compact() {
        if (_invoking > 0 || _holes == 0) return;
        std::erase_if(_entries, [](const Entry& e) { return e.id == 0; });
        _holes = 0;
    }
    std::vector<Entry> _entries;
    size_t _holes = 0;
    int _invoking = 0;
    int _nextId = 1;
};

}  // namespace engine
