/*
 * Holds the one listener map behind the header's templates, with the operations that need no
 * callback type.
 */
#include "core/event/EventManager.h"

namespace BaseFramework {

EventManager::Map& EventManager::Listeners() {
    static Map map;
    return map;
}

void EventManager::SignatureError(std::string_view key) {
    throw std::invalid_argument("Delegates must be of the same type (event \"" + std::string(key) + "\")");
}

void EventManager::RemoveEvent(std::string_view key) {
    if (key.empty()) return;
    Map& map = Listeners();
    auto it = map.find(key);
    if (it != map.end()) map.erase(it);
}

// A raise already under way holds its own shared list, so it still calls its remaining callbacks.
void EventManager::RemoveAllEvent() { Listeners().clear(); }

size_t EventManager::CountOf(std::string_view key) {
    Map& map = Listeners();
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.count;
}

// True even at a count of 0, since removing the last callback keeps the key.
bool EventManager::HasKey(std::string_view key) { return Listeners().find(key) != Listeners().end(); }

}  // namespace BaseFramework
