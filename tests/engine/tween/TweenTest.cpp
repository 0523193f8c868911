/*
 * Steps a world in fixed quarter-second frames and checks the values, callbacks and handles of
 * tweens at known times. A tween reads its start through a getter and writes through a setter each
 * frame; a sequence places such tweens on a timeline of its own, which it can ease, loop and run
 * backwards. Handles may outlive what they refer to, so many tests check that a finished, killed
 * or orphaned handle stays idle. Expected numbers follow from the frame length and the ease, which
 * is out-quad wherever a test sets no other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "../ui/UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// --- eases -----------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float half;  // the value at t = 0.5
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared as floats, the middle with a tolerance, since several table values are
// rounded to seven decimals.
TEST_P(Eases, RunFromZeroToOneThroughTheirMiddle) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-4f);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, -0.5f), 0);  // outside 0..1 the ends hold
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.5f), 1);
}

// Each In ease mirrors its Out ease, so their middles add up to 1, as 0.25 + 0.75 for quad. Back
// and elastic leave 0..1 on the way: -0.0876975 and 1.0876975 still make 1. The InOut eases cross
// at 0.5.
INSTANTIATE_TEST_SUITE_P(Table, Eases, ::testing::Values(
    EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
    EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InSine, 0.2928932f}, EaseCase{Ease::OutSine, 0.7071068f},
    EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
    EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
    EaseCase{Ease::InQuint, 0.03125f}, EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
    EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f},
    EaseCase{Ease::InCirc, 0.1339746f}, EaseCase{Ease::OutCirc, 0.8660254f}, EaseCase{Ease::InOutCirc, 0.5f},
    EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
    EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::InOutBounce, 0.5f},
    EaseCase{Ease::OutElastic, 1.0156250f}, EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::InOutElastic, 0.5f}));

// Tweens below that set no ease count on this: at half time 1 - 0.5² gives 0.75 of the way.
TEST(EaseDefault, IsOutQuad) { EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad); }

// --- tweens in a world -----------------------------------------------------------------------

/// Frames of a quarter second: exact in binary, so times add up without drift.
class Tweening : public UIFixture {
protected:
    static constexpr float Q = 0.25f;
    // Rounds to the nearest whole number of frames: 0.75 s gives 3 steps, 20 s gives 80. Times
    // that are not a multiple of Q would be rounded without notice.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Q + 0.5f); ++i) world->Step(Q);
    }
    // Holds v by reference, so the variable has to live as long as frames are run with this tween.
    Tween FloatTween(float& v, float to, float duration) {
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration);
    }
    UIRect* NewRect() {
        SceneObject* o = world->CreateObject("R");
        return o->AddComponent<UIRect>();
    }
};

TEST_F(Tweening, RunsForItsDurationWithTheDefaultEaseAndCompletesOnce) {
    float v = 0;
    int completions = 0, updates = 0;
    Tween t = FloatTween(v, 10, 1).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 7.5f);  // out-quad at half time
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completions, 1);
    // One call for each of the four frames in a second, the completing one included.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive());
    Run(1);
    EXPECT_EQ(completions, 1);
    t.SetEase(Ease::Linear).Kill(true);  // a finished handle does nothing
    EXPECT_EQ(completions, 1);
}

// Makes its tween from the start hook, that is, from inside a world step rather than between two
// steps. The lambdas write to the component itself, and the handle is dropped: a tween runs on
// without one.
class Starter : public Behaviour {
public:
    float value = 0;
    void OnStart() override {
        Tweens::To<float>([this] { return value; }, [this](float x) { value = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(Tweening, ATweenMadeDuringAFrameStartsMovingAtTheNextOne) {
    auto* starter = world->CreateObject("S")->AddComponent<Starter>();
    world->Step(Q);  // the start hook makes the tween in this frame
    EXPECT_FLOAT_EQ(starter->value, 0);
    world->Step(Q);
    EXPECT_FLOAT_EQ(starter->value, 0.25f);
    // Three more frames after the first quarter: the frame in which the tween was made does not
    // count towards its second.
    Run(0.75f);
    EXPECT_FLOAT_EQ(starter->value, 1);  // one second of game time after it was made
}

TEST_F(Tweening, DelayPauseAndPlay) {
    float v = 0;
    Tween t = FloatTween(v, 1, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // The two frames of delay pass without a write; the next one moves a quarter of the way.
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0);
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Longer than the 0.75 s still to run, so a pause that failed to hold would show as 1.
    Run(1);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    Run(0.75f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0);  // finished: the handle reads idle
}

TEST_F(Tweening, LoopsRestartOrYoyo) {
    float a = 0, b = 0;
    int doneA = 0, doneB = 0;
    FloatTween(a, 1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++doneA; });
    FloatTween(b, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++doneB; });
    // Pass one ends at 1 s, leaving 0.25 s in pass two: the restart stands at 0.25, the yoyo at 1
    // - 0.25 = 0.75.
    Run(1.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);  // the second pass started over
    EXPECT_FLOAT_EQ(b, 0.75f);  // the second pass runs back
    Run(0.75f);
    // An even number of yoyo passes ends where it began, and completion comes once, after the last
    // pass at 2 s. The other tween, with three passes, completes at 3 s.
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_EQ(doneB, 1);
    Run(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(doneA, 1);
}

TEST_F(Tweening, AnEndlessYoyoPulsesUntilKilledByTarget) {
    UIRect* rect = NewRect();
    Tween pulse = Tweens::LocalScale(rect, 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 1.3f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 1.225f);  // half way back, eased: 1 + 0.3 × 0.75
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect->GetLocalScale().y, 1.0f);
    // Forty more passes of half a second; a loop count of -1 has no last one.
    Run(20);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(Tweens::Kill(rect), 1);
    EXPECT_FALSE(pulse.IsActive());
    // Set back by hand so that any write from the killed tween would show in the next second.
    rect->SetLocalScale({1, 1, 1});
    Run(1);
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 1);
}

TEST_F(Tweening, SequenceEasesItsTimelineAndChildrenTakeStartValuesWhenReached) {
    // A floating text: up 100 in 2 s, fading out from 1.6 s on the timeline, out-sine overall.
    UIRect* rect = NewRect();
    rect->SetAnchoredPosition({0, 50});
    auto* group = rect->GetSceneObject()->AddComponent<CanvasGroup>();
    int completions = 0;
    Sequence s = Tweens::NewSequence();
    // The fade sits at 1.6 to 2.0 s and ends together with the move, so inserting it leaves the
    // length at 2 s.
    s.Append(Tweens::AnchoredPositionY(rect, 150, 2)).Insert(1.6f, Tweens::GroupAlpha(group, 0, 0.4f));
    s.SetEase(Ease::OutSine).OnComplete([&] { ++completions; });
    // Turns game time into the position on the eased timeline. After 1 s that is 2 × sin 45° =
    // 1.414, already past the middle but short of the fade at 1.6. After 1.25 s it is about 1.663,
    // so the fade is 0.063 s into its 0.4.
    auto timeline = [](float t) { return EaseValue(Ease::OutSine, t / 2) * 2; };

    Run(1);
    // Two eases apply in turn: the sequence's on the timeline, then the move's own out-quad on its
    // share of it. 0.707 of the way becomes about 0.914, so y is about 141.4.
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 50 + 100 * EaseValue(Ease::OutQuad, timeline(1) / 2), 1e-3f);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1);
    group->SetAlpha(0.5f);  // before the fade is reached: it fades from here
    Run(0.25f);
    float fade = EaseValue(Ease::OutQuad, (timeline(1.25f) - 1.6f) / 0.4f);
    // The child's start is read when the timeline reaches it, so it falls from 0.5. With the fade
    // at about 0.29, alpha is about 0.355; a start read at creation would give about 0.71.
    EXPECT_NEAR(group->GetAlpha(), 0.5f * (1 - fade), 1e-4f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 150);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Tweening, AppendedTweensFollowEachOtherAndRewindOnRestart) {
    float v = 0;
    int firstDone = 0, seqDone = 0;
    Sequence s = Tweens::NewSequence();
    // Both children drive the same variable: the first takes it from 0 to 10, and the second reads
    // its start only once the interval is over.
    s.Append(FloatTween(v, 10, 1).OnComplete([&] { ++firstDone; })).AppendInterval(0.5f).Append(FloatTween(v, 20, 1));
    // Linear applies to the timeline alone; the children keep their out-quad, which is why half of
    // the first reads 7.5 and not 5.
    s.SetEase(Ease::Linear).SetLoops(2).OnComplete([&] { ++seqDone; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Run(1.25f);
    EXPECT_FLOAT_EQ(v, 10);  // in the interval
    EXPECT_EQ(firstDone, 1);
    Run(0.75f);
    // At 2.0 s the second child is half way: 10 + 10 × 0.75.
    EXPECT_FLOAT_EQ(v, 17.5f);  // the second starts from where the first ended
    Run(1);
    EXPECT_FLOAT_EQ(v, 7.5f);  // second pass: rewound to 0, then half of the first again
    // The child completes once per pass, and the second pass is only 0.5 s in.
    EXPECT_EQ(firstDone, 1);
    // Reaches 5 s, the end of two passes of 2.5 s. The sequence's own callback waits for that end.
    Run(2);
    EXPECT_FLOAT_EQ(v, 20);
    EXPECT_EQ(firstDone, 2);
    EXPECT_EQ(seqDone, 1);
}

TEST_F(Tweening, ASequenceYoyoRunsItsChildrenBackAndAZeroDurationEndsAtOnce) {
    float v = 0, w = 0;
    int done = 0;
    Sequence s = Tweens::NewSequence();
    // The second child has no length and sits at 1 s, the very end of the timeline, so it adds
    // nothing to the duration.
    s.Append(FloatTween(v, 10, 1).SetEase(Ease::Linear)).Append(FloatTween(w, 4, 0));
    s.SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_FLOAT_EQ(w, 0);
    // Lands exactly on the end: the instant child must already be applied here, not first on the
    // way back.
    Run(0.5f);
    EXPECT_FLOAT_EQ(w, 4);
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 7.5f);  // on the way back
    EXPECT_FLOAT_EQ(w, 0);     // the instant tween was passed again, backwards
    Run(0.75f);
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweening, KillByTargetReachesSequencesAndCanComplete) {
    UIRect* a = NewRect();
    UIRect* b = NewRect();
    int bDone = 0, seqDone = 0;
    Tween onA = Tweens::LocalMoveY(a, 100, 1);
    Tween onB = Tweens::SizeDelta(b, {300, 300}, 1).OnComplete([&] { ++bDone; });
    Sequence s = Tweens::NewSequence();
    // The sequence has no target of its own; it is found through the child that moves a.
    s.Append(Tweens::AnchoredPosition(a, {5, 5}, 1)).OnComplete([&] { ++seqDone; });
    Run(0.25f);
    // Counts the single tween and the sequence as one each; the child inside is not counted
    // separately.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(onA.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(onB.IsActive());
    // Asked to complete, the kill jumps to the end value and calls the completion callback; the
    // plain kill above does neither, so seqDone stays 0.
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(b->GetSizeDelta(), (Vec2{300, 300}));
    EXPECT_EQ(bDone, 1);
    Run(1);
    EXPECT_EQ(seqDone, 0);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(Tweening, ADestroyedTargetStopsItsTweensWithoutCompletion) {
    UIRect* rect = NewRect();
    UIRect* other = NewRect();
    int completions = 0;
    Tween t = Tweens::AnchoredPositionY(rect, 10, 1).OnComplete([&] { ++completions; });
    Sequence s = Tweens::NewSequence();
    // The first child moves a rect that stays alive; the second needs the destroyed one, though
    // the sequence has not reached it yet at the time of the destruction.
    s.Append(Tweens::LocalMoveY(other, 5, 0.5f)).Append(Tweens::LocalScale(rect, 2.0f, 0.5f));
    s.OnComplete([&] { ++completions; });
    Run(0.25f);
    world->Destroy(rect->GetSceneObject());
    // Well past the length of both, so a missing completion can't be put down to too little time.
    Run(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(Tweening, CallbacksMayMakeAndKillTweensAndAThrowIsContained) {
    float a = 0, b = 0, c = 0;
    Tween second;
    Tween self;
    // Adds a tween while the system is busy updating the others.
    FloatTween(a, 1, 0.5f).OnComplete([&] { second = FloatTween(b, 1, 0.5f).SetEase(Ease::Linear); });
    // The lambda refers to the variable, not to a copy, so by the first frame it sees the assigned
    // handle and kills the tween from within its own update.
    self = FloatTween(c, 1, 1).OnUpdate([&] { self.Kill(); });
    float d = 0;
    // Two frames long and throwing in both, hence at least two logged exceptions.
    FloatTween(d, 1, 0.5f).OnUpdate([] { throw std::runtime_error("bad update"); });
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(b, 0);  // made in this frame: moves from the next
    EXPECT_FALSE(self.IsActive());
    // The value is written before OnUpdate is called, so the one frame before the kill leaves its
    // mark.
    EXPECT_GT(c, 0);
    EXPECT_FLOAT_EQ(d, 1);  // kept running despite its callback
    EXPECT_GE(EngineLog::Count(LogSeverity::Exception), 2);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(Tweening, RecordsArePooledInSteadyPlay) {
    UIRect* rect = NewRect();
    auto burst = [&] {
        for (int i = 0; i < 20; ++i) {
            Sequence s = Tweens::NewSequence();
            // Both children are over at 0.5 s, so the 0.75 s run below finishes the whole batch
            // and gives its records back.
            s.Append(Tweens::AnchoredPositionY(rect, 100, 0.5f)).Insert(0.25f, Tweens::LocalScale(rect, 2.0f, 0.25f));
        }
        Run(0.75f);
    };
    burst();
    // Taken after the first batch, which sets the largest need; ten equal batches must be served
    // from the same records.
    size_t pool = tweens->RecordCount();
    EXPECT_EQ(tweens->ActiveCount(), 0u);
    for (int round = 0; round < 10; ++round) burst();
    EXPECT_EQ(tweens->RecordCount(), pool);
}

// A finished tween's slot serves the next tween; a system made where a destroyed one stood hands
// out the same ids again. An old handle reaches neither.
TEST_F(Tweening, AHandleOutlivingItsTweenOrItsSystemReachesNothingLater) {
    float a = 0, b = 0, c = 0;
    Tween done = FloatTween(a, 1, Q);
    Run(2 * Q);
    ASSERT_FALSE(done.IsActive());
    Tween next = FloatTween(b, 1, 1);
    // Its slot may already belong to the next tween; the old handle must not reach that one.
    done.Kill();
    EXPECT_TRUE(next.IsActive());

    // A world goes with its tween system; the next world's system hands out the same ids again.
    tweens = nullptr;
    // The fixture's pointers lead into the world, so they are cleared before it goes.
    ui = nullptr;
    world.reset();
    Tween old;
    {
        // The world ends with this scope while the handle declared outside lives on, pointing to a
        // system that no longer exists.
        World first;
        old = first.Add<TweenSystem>(Stage::Tweens).CreateCustom([&c] { return Vec4{c, 0, 0, 0}; },
                                                                 [&c](const Vec4& v) { c = v.x; }, {1, 0, 0, 0}, 1);
    }
    world = std::make_unique<World>();
    Tween fresh = world->Add<TweenSystem>(Stage::Tweens).CreateCustom([&c] { return Vec4{c, 0, 0, 0}; },
                                                                      [&c](const Vec4& v) { c = v.x; }, {1, 0, 0, 0}, 1);
    EXPECT_FALSE(old.IsActive());
    // Both systems are new and made one tween, so their ids match; the kill must still leave the
    // fresh tween running.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(Tweening, EveryUIValueReachesItsTarget) {
    // The scroll content is 300 wide and high in a view of 100, which leaves 200 to scroll on both
    // axes. The slider's range has to include the 7 it is sent to.
    SceneObject* root = MakeScreen(R"([
        {"name": "S", "transform": {"type": "UIRect"}, "components": [{"type": "Slider", "maxValue": 10}]},
        {"name": "V", "transform": {"type": "UIRect", "sizeDelta": [100, 100]}, "components": [{"type": "ScrollRect", "content": "V/C",
                                                                                 "horizontal": true, "vertical": true}],
         "children": [{"name": "C", "transform": {"type": "UIRect", "sizeDelta": [300, 300]}}]},
        {"name": "I", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}, {"type": "CanvasGroup"}]}])");
    auto* slider = At<Slider>(root, "S");
    auto* scroll = At<ScrollRect>(root, "V");
    auto* image = At<UIImage>(root, "I");
    auto* group = At<CanvasGroup>(root, "I");
    UIRect* rect = RectAt(root, "I");
    // Holds functions rather than tweens, because cases share one rect and one image: each tween
    // is made when its turn comes, after the one before has ended. The colour case, for example,
    // leaves alpha at 1 and the next takes it from there to 0.4.
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<float()> read;
        float expected;
    };
    // Where a tween drives several components, one that differs from the others is read, so a
    // mix-up of components would show.
    const Case cases[] = {
        {"slider", [&] { return Tweens::SliderValue(slider, 7, 1); }, [&] { return slider->GetValue(); }, 7},
        {"scroll x", [&] { return Tweens::HorizontalScroll(scroll, 1, 1); }, [&] { return scroll->GetHorizontalNormalizedPosition(); }, 1},
        {"scroll y", [&] { return Tweens::VerticalScroll(scroll, 0.25f, 1); }, [&] { return scroll->GetVerticalNormalizedPosition(); }, 0.25f},
        {"group alpha", [&] { return Tweens::GroupAlpha(group, 0.2f, 1); }, [&] { return group->GetAlpha(); }, 0.2f},
        {"colour", [&] { return Tweens::GraphicColor(image, {0, 0.5f, 1, 1}, 1); }, [&] { return image->GetColor().g; }, 0.5f},
        {"graphic alpha", [&] { return Tweens::GraphicAlpha(image, 0.4f, 1); }, [&] { return image->GetColor().a; }, 0.4f},
        {"fill", [&] { return Tweens::FillAmount(image, 0.3f, 1); }, [&] { return image->GetFillAmount(); }, 0.3f},
        {"width", [&] { return Tweens::SizeDeltaX(rect, 600, 1); }, [&] { return rect->GetSizeDelta().x; }, 600},
        {"anchored", [&] { return Tweens::AnchoredPosition(rect, {30, -40}, 1); }, [&] { return rect->GetAnchoredPosition().y; }, -40},
        {"local move", [&] { return Tweens::LocalMove(rect, {1, 2, 3}, 1); }, [&] { return rect->GetLocalPosition().z; }, 3},
        {"world move", [&] { return Tweens::Move(rect, {100, 200, 0}, 1); }, [&] { return rect->GetPosition().x; }, 100},
        {"vec3", [&] { return Tweens::To<Vec3>([&] { return rect->GetLocalScale(); }, [&](Vec3 s) { rect->SetLocalScale(s); },
                                               Vec3{2, 3, 4}, 1); },
         [&] { return rect->GetLocalScale().y; }, 3},
    };
    for (const Case& c : cases) {
        Tween t = c.make();
        ASSERT_TRUE(t.IsActive()) << c.name;
        Run(1);
        EXPECT_NEAR(c.read(), c.expected, 1e-4f) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(Tweening, WithoutATweenSystemHandlesAreIdle) {
    // Replaces the fixture's world and destroys the old one with all its systems, so the pointers
    // to them are cleared next.
    world = std::make_unique<engine::World>();  // a bare world: no tween system
    tweens = nullptr;
    ui = nullptr;
    UIRect* rect = NewRect();
    // Setters may be chained on an idle handle; even an endless loop starts nothing.
    Tween t = Tweens::LocalScale(rect, 2.0f, 1).SetLoops(-1).OnComplete([] {});
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    Sequence s = Tweens::NewSequence();
    // Neither the sequence nor the tween exists in a system, and appending one to the other has to
    // be harmless.
    s.Append(t);
    EXPECT_FALSE(s.IsActive());
    Run(1);
    EXPECT_FLOAT_EQ(rect->GetLocalScale().x, 1);
    EXPECT_EQ(Tweens::LocalScale(nullptr, 2.0f, 1).IsActive(), false);
}

}  // namespace
