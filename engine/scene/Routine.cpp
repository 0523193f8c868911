#include "engine/scene/Routine.h"

#include <new>
#include <vector>

#include "engine/scene/Clock.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Size classes of 64 bytes up to 2 KiB; larger frames go to the general heap.
constexpr std::size_t GRAIN = 64;
constexpr std::size_t CLASSES = 32;

struct FreeBlock {
    FreeBlock* next;
};

struct FrameAllocator {
    FreeBlock* heads[CLASSES] = {};
    ~FrameAllocator() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FrameAllocator& Allocator() {
    thread_local FrameAllocator allocator;
    return allocator;
}

std::size_t ClassOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= CLASSES) return ::operator new(size);
    FreeBlock*& head = Allocator().heads[c];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    return ::operator new(c * GRAIN);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= CLASSES) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = Allocator().heads[c];
    block->next = head;
    head = block;
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    const Clock& clock = World::Current().GetClock();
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
    std::exception_ptr error = child.promise().error;
    me.child = {};
    me.wait = Wait::None;
    child.destroy();
    if (error) std::rethrow_exception(error);
}

}  // namespace engine
