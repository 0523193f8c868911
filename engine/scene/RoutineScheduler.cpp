/*
 * Runs coroutines on behalf of host behaviours. Start resumes a routine at once up to its first
 * wait, and Run later resumes those whose wait is over. Entries live in a slot map and are chained
 * by slot index into a list per host, which StopAll walks. The `running` flag marks a coroutine
 * that is on the call stack: a stop then only sets `stopped`, and whoever resumed it does the
 * freeing through Finish. Resuming may grow the table, so entries are looked up again afterwards.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"
#include "engine/scene/HookGuard.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Inserts at the head of the host's list, so the cost does not depend on the list's length.
void RoutineScheduler::Link(uint32_t index, Behaviour* host) {
    Entry& e = *_entries.AtIndex(index);
    e.hostRaw = host;
    e.prev = NONE;
    e.next = host->_routineHead;
    if (e.next != NONE) _entries.AtIndex(e.next)->prev = index;
    host->_routineHead = index;
}

void RoutineScheduler::Unlink(uint32_t index) {
    Entry& e = *_entries.AtIndex(index);
    if (e.prev != NONE)
        _entries.AtIndex(e.prev)->next = e.next;
    else if (e.host)  // a freed host's head is never read again
        e.hostRaw->_routineHead = e.next;
    if (e.next != NONE) _entries.AtIndex(e.next)->prev = e.prev;
    e.prev = e.next = NONE;
}

void RoutineScheduler::Finish(uint32_t index) {
    Entry* e = _entries.AtIndex(index);
    if (!e) return;
    Unlink(index);
    // Copied out because the entry is gone after Erase.
    Routine::Handle h = e->root;
    _entries.Erase(_entries.IdAt(index));
    // Destroying the frame may run destructors that start or stop routines: the entry is gone first.
    if (h) h.destroy();
}

// Only the root's error matters here: a child's error is rethrown in its parent by await_resume,
// so it reaches the root unless a routine on the way catches it.
void RoutineScheduler::ReportError(uint32_t index) {
    Entry& e = *_entries.AtIndex(index);
    if (!e.root.promise().error) return;
    try {
        std::rethrow_exception(e.root.promise().error);
    } catch (const std::exception& ex) {
        LogHookException(e.host.Get(), "routine", ex.what());
    } catch (...) {
        LogHookException(e.host.Get(), "routine", "unknown exception");
    }
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Map::Id id = _entries.Emplace();
    {
        Entry& e = *_entries.Get(id);
        e.root = h;
        e.host = host;
        e.running = true;
    }
    // Without a host the routine joins no list, and the next Run frees it if it is still waiting.
    if (host) Link(id.index, host);
    h.resume();  // the first part runs now; it may start more routines (the table may grow)
    Entry& after = *_entries.Get(id);
    after.running = false;
    if (after.stopped || after.root.promise().done) {
        ReportError(id.index);
        Finish(id.index);
    }
    // If the routine ended in its first part, this handle is already stale, and Stop and IsRunning
    // treat it so.
    return {id.index, id.generation};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = _entries.Get({handle.slot, handle.generation});
    if (!e) return;
    if (e->running)
        e->stopped = true;  // freed once it suspends
    else
        Finish(handle.slot);
}

void RoutineScheduler::StopAll(Behaviour* host) {
    if (!host) return;
    uint32_t index = host->_routineHead;
    while (index != NONE) {
        Entry& e = *_entries.AtIndex(index);
        // Read before Finish, which unlinks and erases the entry.
        uint32_t next = e.next;
        if (e.running)
            e.stopped = true;
        else
            Finish(index);
        index = next;
    }
}

// A routine told to stop while running counts as ended, though its frame still exists.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = _entries.Get({handle.slot, handle.generation});
    return e && !e->stopped;
}

void RoutineScheduler::Run(const Clock& clock) {
    // The count is taken once, so slots added during this pass wait for the next one.
    const size_t count = _entries.SlotCount();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = static_cast<uint32_t>(i);
        Entry* entry = _entries.AtIndex(i);
        if (!entry || entry->running) continue;
        // A routine whose host has been destroyed is freed without being resumed.
        if (entry->stopped || !entry->host) {
            Finish(index);
            continue;
        }
        // Only the innermost routine can be waiting for something. If the root awaits A and A
        // awaits B, B is resumed, and its end passes control back to A.
        Routine::Handle leaf = entry->root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None: ready = true; break;
            // A wait begun in frame 7 is over in frame 8 at the earliest.
            case Routine::Wait::Frame: ready = clock.frameCount > p.frame; break;
            // With `until` at 2.0, a time of 1.99995 already counts as due.
            case Routine::Wait::Seconds:
                // A sum of frame steps can land a hair short of a whole number of seconds.
                ready = clock.time + 1e-4 >= p.until;
                break;
            case Routine::Wait::Until:
                // A predicate that throws a std::exception ends its routine; the error is logged
                // and the pass goes on.
                try {
                    ready = clock.frameCount > p.frame && p.predicate && p.predicate();
                } catch (const std::exception& ex) {
                    LogHookException(entry->host.Get(), "routine wait", ex.what());
                    Finish(index);
                    continue;
                }
                break;
            case Routine::Wait::Instruction: ready = !p.instruction || !p.instruction->KeepWaiting(); break;
            case Routine::Wait::Child: ready = false; break;
        }
        if (!ready) continue;
        // The predicate may have started routines: look the entry up again.
        entry = _entries.AtIndex(i);
        // The wait must be cleared before resuming, since the routine writes its next wait into
        // the same promise. Afterwards `p` may be gone: a child that ends is destroyed as its
        // parent continues.
        p.wait = Routine::Wait::None;
        p.predicate = nullptr;
        p.instruction = nullptr;
        entry->running = true;
        leaf.resume();
        Entry& e = *_entries.AtIndex(i);
        e.running = false;
        if (e.stopped || e.root.promise().done) {
            ReportError(index);
            Finish(index);
        }
    }
}

void RoutineScheduler::Clear() {
    // The slot count is read again at each step, so slots added by destructors along the way are
    // covered too.
    for (size_t i = 0; i < _entries.SlotCount(); ++i)
        if (_entries.AtIndex(i)) Finish(static_cast<uint32_t>(i));
}

}  // namespace engine
