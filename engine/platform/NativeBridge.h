#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

/// A failure of the native bridge: an unknown class, method or result type.
class NativeError : public std::runtime_error {
public:
    explicit NativeError(const std::string& message) : std::runtime_error(message) {}
};

class NativeObject;

/// What a native method returns: nothing, a 32-bit integer or a text.
using NativeValue = std::variant<std::monostate, int, std::string>;

/// An object on the native side of the bridge; its methods are called by name.
class NativeObject {
public:
    using Method = std::function<NativeValue(NativeObject* argument)>;

    virtual ~NativeObject() = default;
    /// The class name it was made as.
    const std::string& className() const { return _className; }

    /// Calls a method returning a text; throws NativeError for an unknown method or another result.
    std::string CallString(std::string_view method, NativeObject* argument = nullptr);
    /// Calls a method returning a 32-bit integer; throws NativeError as CallString.
    int CallInt(std::string_view method, NativeObject* argument = nullptr);
    /// Calls a method for its effect; throws NativeError for an unknown method.
    void Call(std::string_view method, NativeObject* argument = nullptr);

protected:
    explicit NativeObject(std::string className) : _className(std::move(className)) {}
    /// Makes `name` callable.
    void Define(std::string name, Method method) { _methods[std::move(name)] = std::move(method); }

private:
    NativeValue Invoke(std::string_view method, NativeObject* argument);
    std::string _className;
    std::unordered_map<std::string, Method> _methods;
};

/// The bridge: native classes by name, the running application's activity, and the platform's
/// asynchronous services.
class NativeBridge {
public:
    using Factory = std::function<std::unique_ptr<NativeObject>()>;

    /// The class of the engine's native player, whose static field "currentActivity" is the
    /// running application's activity.
    static constexpr const char* PLAYER_CLASS = "engine.platform.NativePlayer";

    /// A new object of a registered class; throws NativeError for an unknown one.
    static std::unique_ptr<NativeObject> New(std::string_view className);
    /// A static object field of a class (the player class's "currentActivity"); throws NativeError.
    static NativeObject* GetStatic(std::string_view className, std::string_view field);
    /// Makes a class available to New (the built-in classes are there from the start).
    static void RegisterClass(std::string name, Factory factory);

    /// Asks for the advertising identifier; the answer would come later on the main thread.
    /// False when the platform cannot take the request (so: no answer will come).
    static bool RequestAdvertisingIdentifier(std::function<void(const std::string& identifier)> onAnswer);
};

}  // namespace engine
