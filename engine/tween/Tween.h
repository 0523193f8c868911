#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/SlotMap.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenSystem;
struct TweenRecord;

/// Names one tween's record in its system's table; stale once the tween is gone.
using TweenId = SlotMap<std::unique_ptr<TweenRecord>>::Id;

/// How a looping tween starts each new pass: from the start again, or back the way it came.
enum class LoopType : uint8_t { Restart, Yoyo };

/// A handle to a tween held by the tween system: cheap to copy, and harmless once the tween has
/// completed or been killed (every operation then does nothing and the queries read as idle).
/// Setters return the handle so that a tween is set up in one expression.
class Tween {
public:
    /// An idle handle.
    Tween() = default;

    /// Neither completed nor killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    /// The ease of each pass (out-quad unless set).
    Tween& SetEase(Ease ease);
    /// `loops` passes (−1: without end); a yoyo pass runs back to the start values.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds of waiting before the first pass.
    Tween& SetDelay(float seconds);
    /// The object it animates, for Kill by target and for stopping when that object goes
    /// (tweens of engine values have theirs already; give one to a custom tween).
    Tween& SetTarget(const Object* target);
    /// Called after every update of the tween's value.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once when the tween reaches its end (not when killed without completing).
    Tween& OnComplete(std::function<void()> callback);

    /// Stops and resumes advancing (the value stays where it is meanwhile).
    void Pause();
    void Play();
    /// Stops the tween; with `complete` it first jumps to its end and calls its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }  ///< Kill(true)

    /// Seconds of one pass (0 when not active).
    float Duration() const;
    /// Seconds run so far, the delay included.
    float Elapsed() const;

protected:
    friend class TweenSystem;
    Tween(TweenSystem* system, TweenId id);
    TweenRecord* Record() const;

    TweenSystem* _system = nullptr;
    uint32_t _systemSerial = 0;  // which system lived at that address when the handle was made
    TweenId _id;
};

/// A tween made of tweens placed on one timeline; loops, eases and completes as a whole. Each
/// tween in it keeps its own ease and takes its start values when the timeline reaches it.
class Sequence : public Tween {
public:
    /// An idle handle.
    Sequence() = default;

    /// Places a fresh tween after everything placed so far.
    Sequence& Append(Tween tween);
    /// Places a fresh tween at `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, Tween tween);
    /// Adds an empty stretch at the end.
    Sequence& AppendInterval(float seconds);

private:
    friend class TweenSystem;
    using Tween::Tween;
};

}  // namespace engine
