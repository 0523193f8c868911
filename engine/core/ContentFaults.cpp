/*
 * Keeps the first reported message in one process-wide slot and drops later ones until Clear,
 * since the first fault is usually the cause of those after it.
 */
#include "engine/core/ContentFaults.h"

namespace engine {
namespace {
std::optional<std::string>& Slot() {
    static std::optional<std::string> first;
    return first;
}
}  // namespace

void ContentFaults::Report(std::string message) {
    if (!Slot()) Slot() = std::move(message);
}

const std::optional<std::string>& ContentFaults::First() { return Slot(); }

void ContentFaults::Clear() { Slot().reset(); }

}  // namespace engine
