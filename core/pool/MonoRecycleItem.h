#pragma once
#include <functional>
#include <vector>

#include "core/pool/IRecycleable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIRect.h"

namespace BaseFramework {

template <typename T = void>
class MonoRecycleItem;
template <typename T = void>
class MonoRecycleItem2D;

/// The component every pooled scene object carries. `MonoRecycleItem<>` is the untyped base;
/// derive components from `MonoRecycleItem<T>` (or `MonoRecycleItem2D<T>` for UI items).
template <>
class MonoRecycleItem<void> : public engine::Behaviour, public IMonoRecycleable {
public:
    using Callback = std::function<void()>;

    float recycleTime() const override { return _recycleTime; }
    void recycleTime(float value) override { _recycleTime = value; }
    bool isRecycled() const override { return _isRecycled; }
    void isRecycled(bool value) override { _isRecycled = value; }
    void OnRecycle(Callback callback) override;
    /// A pushed object is not reused for this many game seconds.
    float freezeTime() const override { return 0.05f; }
    void OnShow() override {}
    /// Runs the recycle callbacks in order, then forgets them. Overrides clean up first, call
    /// this last, and add `using MonoRecycleItem<>::OnRecycle;` to keep the callback overload visible.
    void OnRecycle() override;
    /// Destroys the item's scene object (at the end of the frame).
    void Destroy() override;

private:
    bool _isRecycled = false;
    float _recycleTime = 0;
    std::vector<Callback> _onRecycle;
};

/// A pooled scene component whose registry is MonoPool<T>.
template <typename T>
class MonoRecycleItem : public MonoRecycleItem<> {
public:
    /// Back to the sub-pool named by this object's name; see MonoPool<T>::Push.
    bool ReturnToPool() override;
};

/// A pooled item that lives in the UI.
template <>
class MonoRecycleItem2D<void> : public MonoRecycleItem<> {
public:
    /// The item's transform as a UI rectangle (nullptr if it has a plain one), fetched on first
    /// use and again whenever the cached one is gone.
    engine::UIRect* rectTransform();

private:
    engine::Ref<engine::UIRect> _rectTransform;
};

/// A pooled UI component whose registry is MonoPool<T>.
template <typename T>
class MonoRecycleItem2D : public MonoRecycleItem2D<> {
public:
    bool ReturnToPool() override;
};

}  // namespace BaseFramework

// The typed ReturnToPool operations need the registry; it in turn needs the classes above.
#include "core/pool/MonoPool.h"
