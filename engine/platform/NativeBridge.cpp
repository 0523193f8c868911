/*
 * Creates native objects by class name and calls their methods by name. New finds a factory in the
 * shared class table and runs it; the object then answers Invoke from its own method table, and
 * CallString and CallInt check the type of what comes back. Unknown classes, methods and static
 * fields throw NativeError, as do results of the wrong type. New and RegisterClass both hold the
 * mutex while they use the class table.
 */
#include "engine/platform/NativeBridge.h"

#include <mutex>

#include "engine/platform/DeviceCompanion.h"

namespace engine {
namespace {

// The running application as the native side sees it: it offers no methods of its own here.
class Activity final : public NativeObject {
public:
    Activity() : NativeObject("engine.platform.Activity") {}
};

struct BridgeState {
    std::mutex mutex;
    std::unordered_map<std::string, NativeBridge::Factory> classes;
    // Filled in when the state is first used, so New can find DeviceCompanion without a
    // RegisterClass call.
    BridgeState() {
        classes[DeviceCompanion::CLASS_NAME] = [] { return std::make_unique<DeviceCompanion>(); };
    }
};

BridgeState& State() {
    static BridgeState state;
    return state;
}

// Words the type-mismatch errors; whatever is neither int nor string is reported as void.
const char* ResultName(const NativeValue& value) {
    if (std::holds_alternative<int>(value)) return "int";
    if (std::holds_alternative<std::string>(value)) return "string";
    return "void";
}

}  // namespace

NativeValue NativeObject::Invoke(std::string_view method, NativeObject* argument) {
    auto it = _methods.find(std::string(method));
    if (it == _methods.end()) throw NativeError("no method '" + std::string(method) + "' on " + _className);
    return it->second(argument);
}

// The type is checked after the call, so the method has already run when a mismatch throws.
std::string NativeObject::CallString(std::string_view method, NativeObject* argument) {
    NativeValue value = Invoke(method, argument);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    throw NativeError(_className + "." + std::string(method) + " returns " + ResultName(value) + ", not string");
}

int NativeObject::CallInt(std::string_view method, NativeObject* argument) {
    NativeValue value = Invoke(method, argument);
    if (auto* number = std::get_if<int>(&value)) return *number;
    throw NativeError(_className + "." + std::string(method) + " returns " + ResultName(value) + ", not int");
}

void NativeObject::Call(std::string_view method, NativeObject* argument) { Invoke(method, argument); }

std::unique_ptr<NativeObject> NativeBridge::New(std::string_view className) {
    Factory factory;
    {
        std::lock_guard lock(State().mutex);
        auto it = State().classes.find(std::string(className));
        if (it == State().classes.end()) throw NativeError("no native class '" + std::string(className) + "'");
        // Copied so that the factory runs after the lock is released; one that calls New or
        // RegisterClass would otherwise lock the same mutex again on its own thread.
        factory = it->second;
    }
    return factory();
}

NativeObject* NativeBridge::GetStatic(std::string_view className, std::string_view field) {
    if (className != PLAYER_CLASS || field != "currentActivity")
        throw NativeError("no static field '" + std::string(field) + "' on " + std::string(className));
    // One activity serves the whole run and is owned here, so callers must not delete it.
    static Activity activity;
    return &activity;
}

void NativeBridge::RegisterClass(std::string name, Factory factory) {
    std::lock_guard lock(State().mutex);
    // Replaces an earlier factory of the same name, the built-in one included.
    State().classes[std::move(name)] = std::move(factory);
}

bool NativeBridge::RequestAdvertisingIdentifier(std::function<void(const std::string&)>) {
    return false;  // a desktop has no advertising identifier to hand out
}

}  // namespace engine
