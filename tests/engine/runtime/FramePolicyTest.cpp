#include <gtest/gtest.h>

#include "engine/runtime/FramePolicy.h"

namespace engine {
namespace {

using Mode = FramePolicy::Mode;

// One policy walked through a player's session: each row is an event at a time, then what the
// policy says about the frame that started at that time with the game asking for 1/30 s.
TEST(FramePolicyTest, FollowsFocusInputAndVisibilityAndPacesFramesByMode) {
    enum class Event { None, Input, Blur, Focus, Hide, Show };
    struct Row {
        double now;
        Event event;
        Mode mode;
        double waitFor;  // seconds from the frame start to the next
        bool wakeOnEvents;
    };
    const double ACTIVE = 1.0 / 30, IDLE = 0.1;
    const Row rows[] = {
        {0.0, Event::None, Mode::Active, ACTIVE, false},    // a new window counts as touched
        {59.9, Event::None, Mode::Active, ACTIVE, false},
        {60.0, Event::None, Mode::Idle, IDLE, true},        // untouched for the whole minute
        {61.0, Event::Input, Mode::Active, ACTIVE, false},  // a touch wakes it
        {120.9, Event::None, Mode::Active, ACTIVE, false},
        {121.0, Event::None, Mode::Idle, IDLE, true},       // the minute counts from the last touch
        {122.0, Event::Focus, Mode::Idle, IDLE, true},      // already focused: no touch
        {123.0, Event::Blur, Mode::Idle, IDLE, true},
        {124.0, Event::Input, Mode::Idle, IDLE, true},      // unfocused stays idle, touched or not
        {125.0, Event::Focus, Mode::Active, ACTIVE, false}, // coming back to the window is a touch
        {126.0, Event::Hide, Mode::Hidden, ACTIVE, false},  // the loop sleeps on events instead
        {300.0, Event::Show, Mode::Active, ACTIVE, false},  // and a shown window starts afresh
    };
    FramePolicy policy({.idleAfterSeconds = 60, .idleFrameRate = 10}, 0.0);
    for (const Row& row : rows) {
        switch (row.event) {
            case Event::None: break;
            case Event::Input: policy.NoteInput(row.now); break;
            case Event::Blur: policy.SetFocused(false, row.now); break;
            case Event::Focus: policy.SetFocused(true, row.now); break;
            case Event::Hide: policy.SetHidden(true, row.now); break;
            case Event::Show: policy.SetHidden(false, row.now); break;
        }
        SCOPED_TRACE(row.now);
        EXPECT_EQ(policy.ModeAt(row.now), row.mode);
        const FramePolicy::Wait wait = policy.After(row.now, ACTIVE, row.now);
        EXPECT_NEAR(wait.until - row.now, row.waitFor, 1e-9);
        EXPECT_EQ(wait.wakeOnEvents, row.wakeOnEvents);
    }
}

TEST(FramePolicyTest, IdlePaceNeverRunsFasterThanTheGameAsksAndZeroTurnsItOff) {
    struct Case {
        double idleFrameRate, activeInterval, waitFor;
        bool wakeOnEvents;
    };
    const Case cases[] = {
        {10, 0, 0.1, true},     // the swap paces the active frames
        {10, 0.5, 0.5, true},   // a game asking for 2 frames a second keeps its slower pace
        {0, 1.0 / 60, 1.0 / 60, false},  // no idle pace: frames as when active
    };
    for (const Case& c : cases) {
        FramePolicy policy({.idleAfterSeconds = 1, .idleFrameRate = c.idleFrameRate}, 0.0);
        const FramePolicy::Wait wait = policy.After(5.0, c.activeInterval, 5.0);
        SCOPED_TRACE(c.idleFrameRate);
        EXPECT_NEAR(wait.until - 5.0, c.waitFor, 1e-9);
        EXPECT_EQ(wait.wakeOnEvents, c.wakeOnEvents);
    }
}

}  // namespace
}  // namespace engine
