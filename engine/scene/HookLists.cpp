#include "engine/scene/HookLists.h"

namespace engine {

void HookLists::Join(Behaviour* b) {
    const uint32_t hooks = b->_hooks;
    if (hooks & HOOK_UPDATE) Add(UPDATE, b);
    if (hooks & HOOK_LATE_UPDATE) Add(LATE, b);
    if (hooks & HOOK_FIXED_UPDATE) Add(FIXED, b);
    if (hooks & HOOK_APP_PAUSE) Add(PAUSE, b);
    if (hooks & HOOK_APP_FOCUS) Add(FOCUS, b);
    if (hooks & HOOK_APP_QUIT) Add(QUIT, b);
}

void HookLists::Leave(Behaviour* b) {
    for (int l = 0; l < COUNT; ++l) Remove(static_cast<List>(l), b);
}

void HookLists::Add(List list, Behaviour* b) {
    if (b->_dispatchIndex[list] >= 0) return;
    b->_dispatchIndex[list] = static_cast<int>(_lists[list].size());
    _lists[list].push_back(b);
}

void HookLists::Remove(List list, Behaviour* b) {
    int index = b->_dispatchIndex[list];
    if (index < 0) return;
    _lists[list][static_cast<size_t>(index)] = nullptr;
    b->_dispatchIndex[list] = -1;
    // The hole closes at the end of the next walk, or once holes are half the list, so a
    // removal costs the same however long the list is.
    ++_holes[list];
    if (_iterating[list] == 0 && _holes[list] * 2 > _lists[list].size()) Compact(list);
}

void HookLists::Compact(List list) {
    if (_holes[list] == 0) return;
    auto& entries = _lists[list];
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Behaviour* b = entries[i];
        if (!b) continue;
        b->_dispatchIndex[list] = static_cast<int>(out);
        entries[out++] = b;
    }
    entries.resize(out);
    _holes[list] = 0;
}

}  // namespace engine
