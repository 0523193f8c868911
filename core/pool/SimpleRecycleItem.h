#pragma once
#include <functional>
#include <vector>

#include "core/pool/IRecycleable.h"
#include "core/pool/SimplePool.h"

namespace BaseFramework {

template <typename T = void>
class SimpleRecycleItem;

/// A plain pooled object: its recycle callbacks run once at the next recycle.
/// `SimpleRecycleItem<>` is the untyped base; derive items from `SimpleRecycleItem<T>`.
template <>
class SimpleRecycleItem<void> : public IRecycleable {
public:
    using Callback = std::function<void()>;

    bool isRecycled() const override { return _isRecycled; }
    void isRecycled(bool value) override { _isRecycled = value; }
    void OnRecycle(Callback callback) override {
        if (callback) _onRecycle.push_back(std::move(callback));
    }
    void Destroy() override { Dispose(); }
    void OnShow() override {}
    /// Runs the recycle callbacks in order, then forgets them. Overrides clean up first, call
    /// this last, and add `using SimpleRecycleItem<>::OnRecycle;` to keep the callback overload visible.
    void OnRecycle() override { detail::RunRecycleCallbacks(_onRecycle); }
    virtual void Dispose() {}

protected:
    SimpleRecycleItem() = default;

private:
    bool _isRecycled = false;
    std::vector<Callback> _onRecycle;
};

/// A plain pooled object whose pool is SimplePool<T>.
template <typename T>
class SimpleRecycleItem : public SimpleRecycleItem<> {
public:
    bool ReturnToPool() override { return SimplePool<T>::instance()->Push(static_cast<T*>(this)); }
};

}  // namespace BaseFramework
