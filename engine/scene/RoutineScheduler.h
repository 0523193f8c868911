#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/SlotMap.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class Behaviour;
class Clock;

/// The routines of one world, indexed by host: each host behaviour heads a list of its own
/// routines, so stopping a host's routines costs what that host has, not what the world has.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine and runs its first part now; the handle stays valid until it ends.
    RoutineHandle Start(Behaviour* host, Routine routine);
    /// Stops one routine (a running one is freed once it suspends); stale handles are ignored.
    void Stop(RoutineHandle handle);
    /// Stops every routine of the host.
    void StopAll(Behaviour* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t LiveCount() const { return _entries.Size(); }

    /// Resumes every routine whose wait is over (the routine stage of the frame).
    void Run(const Clock& clock);
    /// Frees every routine (the world's end).
    void Clear();

private:
    static constexpr uint32_t NONE = UINT32_MAX;
    struct Entry {
        Routine::Handle root{};
        Ref<Behaviour> host;
        Behaviour* hostRaw = nullptr;  // list head owner; read only while `host` is live
        uint32_t prev = NONE;          // neighbours in the host's list (slot indices)
        uint32_t next = NONE;
        bool running = false;
        bool stopped = false;
    };
    using Map = SlotMap<Entry>;

    void Link(uint32_t index, Behaviour* host);
    void Unlink(uint32_t index);
    void Finish(uint32_t index);  // unlink, erase, destroy the coroutine
    void ReportError(uint32_t index);
    Map _entries;
};

}  // namespace engine
