#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/SlotMap.h"

namespace BaseFramework {

/// Delayed, repeating and counted callbacks off the frame clock. A static facility: keyed
/// timers (one per key; a keyed start replaces the timer under the key) and anonymous timers.
/// Main thread only. The root object calls OnUpdate once per frame, before the frame tick.
class TimerManager {
public:
    using Callback = std::function<void()>;
    /// A `loopNum` of this value fires until stopped.
    static constexpr int32_t LOOP_FOREVER = std::numeric_limits<int32_t>::max();

    /// One timer's record; the manager owns every record, callers hold only keys.
    class Timer {
    public:
        std::string key;         ///< empty for an anonymous timer
        float delay = 0;         ///< seconds before the first firing; counted down in place
        float loopInterval = 0;  ///< seconds between two firings
        int32_t loopNum = 0;     ///< firings still to come; LOOP_FOREVER is endless
        float leftTime = 0;      ///< seconds until the next firing, once the delay has run out
        bool isRunning = false;  ///< the delay has run out
        bool isPause = false;    ///< frozen: the step does nothing
        bool isStoped = false;   ///< completed or stopped; the next pass recycles it
        Callback onStart;        ///< once, just before the first action
        Callback action;         ///< at every firing
        Callback onComplete;     ///< after the last firing of a counted timer

        /// Fills the record for a new run and returns it.
        Timer* Init(std::string_view key, Callback action, float delay, float loopInterval, int32_t loopNum,
                    Callback onComplete, Callback onStart);
    };
    /// One run of a record: its slot, and the generation that a recycle bumps.
    using TimerId = engine::SlotMap<Timer>::Id;

    /// Starts an anonymous timer; it fires first at the pass in which `delay` runs out.
    static void Start(Callback action, float delay = 0, float loopInterval = 0, int32_t loopNum = 1,
                      Callback onComplete = {}, Callback onStart = {});
    /// Starts a keyed timer, replacing any timer under the key without completing it.
    /// An empty key throws ArgumentNullError("key") and changes nothing.
    static void Start(std::string_view key, Callback action, float delay = 0, float loopInterval = 0,
                      int32_t loopNum = 1, Callback onComplete = {}, Callback onStart = {});
    /// As the keyed Start, but completes the timer under the key first (its onComplete runs).
    static void StartMulit(std::string_view key, Callback action, float delay = 0, float loopInterval = 0,
                           int32_t loopNum = 1, Callback onComplete = {}, Callback onStart = {});
    /// Marks the keyed timer finished; no callback runs. Unknown keys are ignored.
    static void Stop(std::string_view key);
    /// Sets or clears the pause of the keyed timer. Unknown keys are ignored.
    static void PauseOrResume(std::string_view key, bool isPause);
    /// Marks every timer finished; no callback runs. The next pass empties the stores.
    static void StopAll();
    /// The per-frame pass over `Global::deltaTime`: keyed timers in key order, then anonymous ones.
    static void OnUpdate();

    static size_t KeyedCount();      ///< timers in the keyed store (finished ones until a pass)
    static size_t AnonymousCount();  ///< timers in the anonymous store
    static size_t CachedCount();     ///< recycled records waiting for reuse

private:
    static TimerId GetTimer();
    static void PushTimerToCache(TimerId timer);
    static void OnUpdate(float deltaTime, TimerId timer);
    static void StartKeyed(bool completeHeld, std::string_view key, Callback& action, float delay, float loopInterval,
                           int32_t loopNum, Callback& onComplete, Callback& onStart);
};

}  // namespace BaseFramework
