#pragma once
#include <cstddef>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"

namespace engine {

/// The dispatch lists of the per-frame and application hooks: a behaviour is on a list only
/// while it is active, enabled and overrides that hook. Removal during a walk leaves a hole
/// that the walk's end closes, so a hook may disable anything, itself included.
class HookLists {
public:
    enum List { UPDATE, LATE, FIXED, PAUSE, FOCUS, QUIT, COUNT };

    /// Puts the behaviour on every list of the hooks it overrides.
    void Join(Behaviour* b);
    /// Takes the behaviour off every list.
    void Leave(Behaviour* b);
    size_t Size(List list) const { return _lists[list].size() - _holes[list]; }

    /// Calls `call(b)` on every behaviour of the list; frame hooks skip behaviours whose
    /// first-frame hook has not run yet. Behaviours joining during the walk wait for the next one.
    template <typename F>
    void Run(List list, const char* hook, F&& call) {
        auto& entries = _lists[list];
        ++_iterating[list];
        const size_t count = entries.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = entries[i];
            if (!b || (list <= FIXED && !b->_started && (b->_hooks & HOOK_START))) continue;
            GuardHook(b, hook, [&] { call(b); });
        }
        if (--_iterating[list] == 0) Compact(list);
    }

private:
    void Add(List list, Behaviour* b);
    void Remove(List list, Behaviour* b);
    void Compact(List list);

    std::vector<Behaviour*> _lists[COUNT];
    size_t _holes[COUNT] = {};
    int _iterating[COUNT] = {};
};

}  // namespace engine
