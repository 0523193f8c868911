#pragma once
#include "core/pool/MonoPool.h"
#include "core/pool/MonoRecycleItem.h"
#include "engine/math/Math.h"
#include "ui/effect/FrameAnimation.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace BaseFramework {

template <typename T = void>
class ExpressionEffect;
template <typename T = void>
class FrameAniExpressionEffect;

/// A pooled, short-lived UI effect: each appearance goes back to its pool `showTime` game seconds
/// later (never when `showTime` is 0 or less), and hiding it (or its parent) returns it at the next
/// timer pass. Derive from ExpressionEffect<T>, whose pool is MonoPool<T>.
template <>
class ExpressionEffect<void> : public MonoRecycleItem2D<> {
public:
    float showTime = -1;  ///< content "showTime": seconds per appearance; -1 never returns by time

    /// Whether deactivation sends it back to its pool.
    virtual bool isAutoRecycleOnDisable() const { return true; }

    /// Parents it (local placement kept), puts it at the world position and activates it.
    void ShowInWorldPos(engine::Transform* parent, engine::Vec3 worldPos);
    /// The same with a position in the parent's space.
    void ShowInLocalPos(engine::Transform* parent, engine::Vec3 localPos);

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    /// Adds "showTime" to a subclass's registration.
    template <typename Builder>
    static Builder& RegisterFields(Builder& builder) {
        return builder.Field("showTime", &ExpressionEffect::showTime);
    }

protected:
    bool _isFirstPop = true;

private:
    void ReturnAfterShowTime();
};

/// An effect whose pool is MonoPool<T>.
template <typename T>
class ExpressionEffect : public ExpressionEffect<> {
public:
    bool ReturnToPool() override { return MonoPool<T>::instance()->Push(static_cast<T*>(this)); }
};

/// An effect that plays a frame animation (on its object or a child) and, by default, goes back to
/// its pool when the animation ends.
template <>
class FrameAniExpressionEffect<void> : public ExpressionEffect<> {
public:
    /// Whether the animation's end sends it back to its pool.
    virtual bool isAutoRecycleOnAniFinish() const { return true; }
    /// Its frame animation, found on first use; nullptr when there is none.
    FrameAnimation* frameAnimation();
    /// Throws MissingComponentError when neither its object nor a child has a frame animation.
    void OnCreate() override;

private:
    engine::Ref<FrameAnimation> _frameAnimation;
};

/// A frame-animation effect whose pool is MonoPool<T>.
template <typename T>
class FrameAniExpressionEffect : public FrameAniExpressionEffect<> {
public:
    bool ReturnToPool() override { return MonoPool<T>::instance()->Push(static_cast<T*>(this)); }
};

/// A required component was not found on an object; what() names the object and the component.
class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace BaseFramework

/// A pooled sequence-frame effect (see ExpressionModule::ShowSequenceFrameAnim).
class SequenceFrameAnim final : public BaseFramework::FrameAniExpressionEffect<SequenceFrameAnim> {
public:
    static void Register(engine::ComponentRegistry& registry);
    void Play();
    void Pause();
    void Resume();
};
