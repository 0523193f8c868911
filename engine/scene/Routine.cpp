/*
 * Defines what co_await does inside a routine. Each await_transform records in the promise what is
 * being waited for, and RoutineScheduler::Run reads that record to decide when to resume. Awaiting
 * another routine links the two promises and transfers control straight into the child.
 */
#include "engine/scene/Routine.h"

#include "engine/core/BlockPool.h"
#include "engine/scene/Clock.h"
#include "engine/scene/World.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) { return BlockPool::Allocate(size); }

void Routine::promise_type::operator delete(void* p, std::size_t size) { BlockPool::Free(p, size); }

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    const Clock& clock = World::Current().GetClock();
    // At time 10, a wait of 0.5 is due at 10.5; zero or less becomes a one-frame wait.
    if (w.seconds > 0) {
        wait = Wait::Seconds;
        until = clock.time + w.seconds;
    } else {
        wait = Wait::Frame;
        frame = clock.frameCount;
    }
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = World::Current().GetClock().frameCount;
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    predicate = std::move(w.predicate);
    frame = World::Current().GetClock().frameCount;
    return {};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitInstruction* instruction) {
    if (instruction) {
        wait = Wait::Instruction;
        this->instruction = instruction;
    } else {
        wait = Wait::Frame;
    }
    frame = World::Current().GetClock().frameCount;
    return {};
}

// Takes ownership of the child's frame. The `parent` link is what FinalAwaiter follows to resume
// this routine when the child ends.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& routine) {
    Handle self = Handle::from_promise(*this);
    Handle c = routine.Release();
    if (c) {
        child = c;
        c.promise().parent = self;
        wait = Wait::Child;
    } else {
        wait = Wait::Frame;
        frame = World::Current().GetClock().frameCount;
    }
    return {self, c};
}

void Routine::promise_type::ChildAwaiter::await_resume() {
    if (!child) return;
    promise_type& me = self.promise();
    // The error lives in the child's frame, so it is copied before destroy(). Clearing `child`
    // first keeps the promise's destructor from destroying that frame a second time.
    std::exception_ptr error = child.promise().error;
    me.child = {};
    me.wait = Wait::None;
    child.destroy();
    if (error) std::rethrow_exception(error);
}

}  // namespace engine
