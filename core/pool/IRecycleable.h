#pragma once
#include <functional>
#include <vector>

namespace BaseFramework {

/// An item that a pool lends out and takes back.
class IRecycleable {
public:
    virtual ~IRecycleable() = default;
    virtual bool isRecycled() const = 0;       ///< true while the item waits in its pool
    virtual void isRecycled(bool value) = 0;   ///< written by the pool only
    virtual void OnShow() = 0;                 ///< called by the pool as the item is handed out
    virtual void OnRecycle() = 0;              ///< called by the pool as the item comes back
    /// Adds a callback that runs once, at the item's next recycle.
    virtual void OnRecycle(std::function<void()> callback) = 0;
    /// Hands the item back to the pool of its type; false if the pool did not take it.
    virtual bool ReturnToPool() = 0;
    virtual void Destroy() = 0;                ///< ends the item for good (pools call it)
};

/// A pooled scene object: it may not be reused until `freezeTime` game seconds after its push.
class IMonoRecycleable : public IRecycleable {
public:
    virtual float freezeTime() const = 0;        ///< seconds
    virtual float recycleTime() const = 0;       ///< game time of the last push
    virtual void recycleTime(float value) = 0;
};

namespace detail {
/// Runs a recycle-callback list in order, then empties it. Each callable is moved out first: a
/// callback may add callbacks, which grows the list under it.
inline void RunRecycleCallbacks(std::vector<std::function<void()>>& callbacks) {
    for (size_t i = 0; i < callbacks.size(); ++i) {
        std::function<void()> f = std::move(callbacks[i]);
        if (f) f();
    }
    callbacks.clear();
}
}  // namespace detail

}  // namespace BaseFramework
