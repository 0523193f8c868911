/*
 * Checks the animator against one example controller, read from JSON: state changes, events,
 * curves and content errors. One fixture parses the text directly and builds a catapult with an
 * arm by hand. It moves time either through `world.Step`, which runs the animation system, or
 * through `Advance` on the animator alone. The other fixture copies the example into a scratch
 * content root and goes through the resource loader, as a prototype's JSON does. Expected values
 * are worked out from the example's own times and angles, so the two must change together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentFaults.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Found from the source directory, so the working directory does not matter. The 0.8 s throw, the
// release at 0.35 s and the arm's angles in the tests below all come from this file.
const fs::path EXAMPLE = fs::path(SIEGEWORKS_SOURCE_DIR) / "tests/engine/animation/Catapult.controller.json";

// Returns the whole file as text; a file that cannot be opened gives an empty string, not an error
// here.
std::string ReadExample() {
    std::ifstream in(EXAMPLE);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Records every event with the state and clip time it came at.
struct Recorder final : Behaviour, AnimationEventReceiver {
    struct Fired {
        AnimationEvent event;
        std::string state;
        float clipTime;
    };
    // Must be set before the first event arrives: the handler uses it without a null check.
    Animator* animator = nullptr;
    std::vector<Fired> fired;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // Normalized time counts clip lengths, so it is turned back into seconds with the length
        // of the current state: 0.8 s for Throw, 1 s for Idle. For looping Idle it keeps growing
        // past 1, so the result there is the time since entry.
        const float length = animator->CurrentState() == "Throw" ? 0.8f : 1.0f;
        fired.push_back({e, animator->CurrentState(), animator->NormalizedTime() * length});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Fired& f : fired) n += f.event.functionName == name;
        return n;
    }
};

/// A catapult with an animated arm, in a world that runs the animation system.
class CatapultRig : public ::testing::Test {
protected:
    void SetUp() override {
        world.Add<AnimationSystem>(Stage::Update);
        controller = AnimatorController::FromText(ReadExample(), "Catapult");
        catapult = world.CreateObject("CatapultGo");
        // The arm is a child of the object that carries the animator; the curve test reads its
        // pose through this transform.
        arm = world.CreateObject("Arm", catapult->GetTransform())->GetTransform();
        animator = catapult->AddComponent<Animator>();
        animator->controller = controller;
        recorder = catapult->AddComponent<Recorder>();
        recorder->animator = animator;
    }
    // The objects and components made through the world are kept below as plain pointers, which
    // the fixture does not delete.
    World world;
    std::shared_ptr<const AnimatorController> controller;
    SceneObject* catapult = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    Recorder* recorder = nullptr;
};

// The parameter is the frame length in seconds.
class ThrowAtFrameStep : public CatapultRig, public ::testing::WithParamInterface<double> {};

// Whatever the frame length, Shot plays Throw from the frame it is set in, the release event
// fires once at its time, and the throw goes back to Idle at its end with the rest of the frame
// played on in Idle.
TEST_P(ThrowAtFrameStep, ShotThrowsReleasesOnceAndReturnsToIdle) {
    const double dt = GetParam();
    // The first step enters Idle and fires its loop event at 0 s, which is cleared below so that
    // the counts cover only what follows the trigger.
    world.Step(dt);
    ASSERT_EQ(animator->CurrentState(), "Idle");
    recorder->fired.clear();
    animator->SetTrigger("Shot");
    double sinceShot = 0;
    while (sinceShot < 2.0) {
        world.Step(dt);
        sinceShot += dt;
        // At 1/30 and 1/50 s the steps add up to 0.8 s only within rounding, so the state there
        // may be either one. Steps of 0.25 s jump from 0.75 to 1.0 s and never land on it.
        if (std::abs(sinceShot - 0.8) < 1e-4) continue;  // the exact end: either side is right
        if (sinceShot < 0.8) {
            EXPECT_EQ(animator->CurrentState(), "Throw") << sinceShot;
            EXPECT_NEAR(animator->NormalizedTime() * 0.8, sinceShot, 1e-4);
        } else {
            EXPECT_EQ(animator->CurrentState(), "Idle") << sinceShot;
            // Idle lasts 1 s, so its normalized time equals seconds. With 0.25 s steps the check
            // at 1.0 s expects 0.2: the part of the frame left after the throw ended.
            EXPECT_NEAR(animator->NormalizedTime(), sinceShot - 0.8, 1e-4);
        }
    }
    EXPECT_FALSE(animator->IsTriggerSet("Shot"));
    ASSERT_EQ(recorder->Count("CatapultShot"), 1);
    // The release is the first record because Idle's loop event can only follow once the throw has
    // ended.
    const Recorder::Fired& shot = recorder->fired.front();
    EXPECT_EQ(shot.state, "Throw");
    EXPECT_GE(shot.clipTime, 0.35f - 1e-5f);
    // The animator may report the event's own time or the end of the step that crossed it. With
    // 0.25 s steps, that step runs from 0.25 to 0.5 s, inside the limit of 0.6 s.
    EXPECT_LT(shot.clipTime, 0.35f + dt);
    EXPECT_EQ(shot.event.floatParameter, 1.5f);
    EXPECT_EQ(shot.event.intParameter, 2);
    EXPECT_EQ(shot.event.stringParameter, "bucket");
    // Back in Idle at 0.8 s, then one wrap at 1.8 s: its loop event at entry and at the wrap.
    EXPECT_EQ(recorder->Count("IdleLoop"), 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, ThrowAtFrameStep, ::testing::Values(1.0 / 30, 1.0 / 50, 0.25));

TEST_F(CatapultRig, LoopEventFiresOncePerPassAlsoWhenOneStepWrapsSeveralTimes) {
    for (int i = 0; i < 25; ++i) animator->Advance(0.1f);  // 2.5 s in small steps
    EXPECT_EQ(recorder->Count("IdleLoop"), 3);                // at 0, 1 and 2 s
    animator->Play("Idle");
    // Clearing after `Play` loses nothing: the event at 0 s is fired by the next `Advance`, which
    // is why three are still expected.
    recorder->fired.clear();
    animator->Advance(2.5f);  // one long step: passes 0, 1 and 2 s
    EXPECT_EQ(recorder->Count("IdleLoop"), 3);
    EXPECT_NEAR(animator->NormalizedTime(), 2.5f, 1e-5f);
    animator->Advance(0.5f);  // lands exactly on the wrap at 3 s
    // The event at 3 s may come with the step that lands on it or with this one; a total of 4
    // shows it was neither lost nor doubled.
    animator->Advance(0.1f);
    EXPECT_EQ(recorder->Count("IdleLoop"), 4);
}

TEST_F(CatapultRig, LinearAndSmoothCurvesPoseTheArm) {
    animator->Play("Throw");
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->GetLocalEulerAngles().x, 10.0f, 1e-3f);        // linear 0 → 20 over 0.2 s
    // Smooth easing is 3t² − 2t³: at t = 0.25 that is 0.1875 − 0.03125 = 0.15625 of the 0.2 rise
    // from height 1.0.
    EXPECT_NEAR(arm->GetLocalPosition().y, 1.0f + 0.2f * 0.15625f, 1e-5f);  // smooth, a quarter in
    animator->Advance(0.1f);
    EXPECT_NEAR(arm->GetLocalPosition().y, 1.1f, 1e-5f);  // the segment's midpoint is the same
    animator->Advance(0.075f);                             // 0.275 s: halfway from 20 to −70
    // The remainder compares angles modulo a full turn, so −25° and 335° both give 0.
    EXPECT_NEAR(std::remainder(arm->GetLocalEulerAngles().x + 25.0f, 360.0f), 0.0f, 1e-3f);  // read back as 335°

    struct Case {
        CurveInterpolation mode;
        float t;
        float expected;
    } cases[] = {
        {CurveInterpolation::Linear, 0.25f, 2.5f}, {CurveInterpolation::Smooth, 0.25f, 1.5625f},
        {CurveInterpolation::Linear, 0.5f, 5.0f},  {CurveInterpolation::Smooth, 0.5f, 5.0f},
        {CurveInterpolation::Smooth, -1.0f, 0.0f}, {CurveInterpolation::Smooth, 3.0f, 10.0f},
    };
    // Keys at 0 and 1 s hold 0 and 10. The times −1 and 3 lie outside them and must give the
    // nearest key's value, not an extrapolated one.
    for (const Case& c : cases) {
        AnimationCurve curve;
        curve.interpolation = c.mode;
        curve.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}};
        EXPECT_NEAR(curve.Evaluate(c.t).x, c.expected, 1e-5f) << c.t;
    }
}

// A trigger set while no transition of the current state uses it waits; the transition that
// uses it takes it; ResetTrigger withdraws it.
TEST_F(CatapultRig, TriggerWaitsUntilATransitionTakesItOrItIsReset) {
    animator->SetTrigger("Shot");
    animator->Advance(0.1f);
    ASSERT_EQ(animator->CurrentState(), "Throw");
    EXPECT_FALSE(animator->IsTriggerSet("Shot"));

    animator->SetTrigger("Shot");  // Throw has no transition on Shot
    animator->Advance(0.5f);
    EXPECT_EQ(animator->CurrentState(), "Throw");
    EXPECT_TRUE(animator->IsTriggerSet("Shot"));
    // The throw goes from 0.6 to 0.9 s, past its end at 0.8 s. The second throw has at most 0.1 s
    // behind it, short of the release at 0.35 s, so the count stays at 1.
    animator->Advance(0.3f);  // the throw ends; Idle takes the waiting trigger at once
    EXPECT_EQ(animator->CurrentState(), "Throw");
    EXPECT_FALSE(animator->IsTriggerSet("Shot"));
    EXPECT_EQ(recorder->Count("CatapultShot"), 1);

    animator->SetTrigger("Shot");
    animator->ResetTrigger("Shot");
    animator->Advance(1.0f);
    // The state is what proves the reset: a trigger left set would start a third throw, too young
    // after this step to add a release to the count.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(recorder->Count("CatapultShot"), 2);

    animator->SetTrigger("NoSuchTrigger");  // logged, nothing set
    animator->Play("NoSuchState");
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// A receiver that is disabled hears nothing; one that restarts the state from its handler
// stops the rest of that step.
TEST_F(CatapultRig, DisabledReceiversAreSkippedAndAHandlerMayRestartTheState) {
    recorder->SetEnabled(false);
    animator->SetTrigger("Shot");
    animator->Advance(0.5f);
    EXPECT_TRUE(recorder->fired.empty());

    struct Replayer final : Behaviour, AnimationEventReceiver {
        Animator* animator = nullptr;
        int calls = 0;
        void OnAnimationEvent(const AnimationEvent& e) override {
            // The name is tested first, so other events do not raise the count. Only the first
            // release restarts the throw; the second is just counted.
            if (e.functionName == "CatapultShot" && ++calls == 1) animator->Play("Throw");
        }
    };
    auto* replayer = catapult->AddComponent<Replayer>();
    replayer->animator = animator;
    // The throw already stands at 0.5 s, past its release, so it has to start over for the event
    // to come again.
    animator->Play("Throw");
    animator->Advance(0.5f);
    EXPECT_EQ(replayer->calls, 1);
    EXPECT_EQ(animator->CurrentState(), "Throw");
    // The release comes at 0.35 s of the 0.5 s step; the restart drops the remaining 0.15 s
    // instead of playing it in the new throw.
    EXPECT_NEAR(animator->NormalizedTime(), 0.0f, 1e-6f);
    animator->Advance(0.5f);
    EXPECT_EQ(replayer->calls, 2);
}

// --- content ------------------------------------------------------------------------------------

class AnimationContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the folder name, so it is emptied before each.
        root = fs::temp_directory_path() / ("sw_anim_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Animation");
        fs::copy_file(EXAMPLE, root / "Animation/Catapult.controller.json");
        world.GetResources().SetRoot(root);
        world.Add<AnimationSystem>(Stage::Update);
        RegisterAnimationComponents(ComponentRegistry::Global());
        RegisterAnimationComponents(ComponentRegistry::Global());  // a second call changes nothing
        // Faults are kept outside the fixture, so they are cleared here and in `TearDown` to keep
        // one test's faults from reaching another.
        ContentFaults::Clear();
    }
    void TearDown() override {
        ContentFaults::Clear();
        fs::remove_all(root);
    }
    // The path is relative to the content root and its folder must already exist. The stream
    // closes at the end of the statement, so the file is complete before it is loaded.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    fs::path root;
    World world;
};

TEST_F(AnimationContent, PrototypeAnimatorLoadsItsControllerAndItsCloneAnimatesItsOwnArm) {
    Write("Catapult.json", R"({"name": "CatapultGo",
        "components": [{"type": "Animator", "controller": "Animation/Catapult", "speed": 2}],
        "children": [{"name": "Arm"}]})");
    SceneObject* prototype = world.GetResources().LoadPrototype("Catapult");
    ASSERT_NE(prototype, nullptr);
    SceneObject* clone = world.Instantiate(*prototype);
    auto* animator = clone->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->speed, 2.0f);
    // Comparing the pointers shows that the clone shares the loaded controller rather than holding
    // its own.
    EXPECT_EQ(animator->controller,
              world.GetResources().Load<AnimatorControllerAsset>("Animation/Catapult")->controller);
    animator->SetTrigger("Shot");
    world.Step(0.05);  // 0.1 s of Throw at speed 2
    EXPECT_EQ(animator->CurrentState(), "Throw");
    EXPECT_NEAR(clone->GetTransform()->Find("Arm")->GetLocalEulerAngles().x, 10.0f, 1e-3f);
    // The prototype's arm must stay at rest, or the clone would be posing the object it was copied
    // from.
    EXPECT_EQ(prototype->GetTransform()->Find("Arm")->GetLocalEulerAngles().x, 0.0f);
}

TEST_F(AnimationContent, ErrorsNameTheFileAndTheField) {
    const std::string base = ReadExample();
    // Changes the first occurrence only. `from` must be in the example, since replacing at `npos`
    // throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {with(R"("to": "Throw")", R"("to": "Thrw")"), "Anim/Bad › transitions[0].to: unknown state 'Thrw'"},
        {with(R"("trigger": "Shot")", R"("trigger": "Shoot")"), "Anim/Bad › transitions[0].trigger: unknown parameter 'Shoot'"},
        {with(R"("defaultState": "Idle")", R"("defaultState": "Rest")"), "Anim/Bad › defaultState: unknown state 'Rest'"},
        {with(R"("interpolation": "linear")", R"("interp": "linear")"), "Anim/Bad › states[1].clip.curves[0].interp: unknown field"},
        {with(R"("property": "localPosition")", R"("property": "rotation")"), "Anim/Bad › states[1].clip.curves[1].property: unknown property 'rotation'"},
        {with(R"("type": "Trigger")", R"("type": "Bool")"), "Anim/Bad › parameters[0].type: unknown parameter type 'Bool'"},
        {with(R"("time": 0.35)", R"("time": 0.9)"), "Anim/Bad › states[1].clip.events[0].time: must lie within the clip"},
        {with(R"("exitTime": 1.0)", R"("exitTme": 1.0)"), "Anim/Bad › transitions[1].exitTme: unknown field"},
        {with(R"(, "exitTime": 1.0)", ""), "Anim/Bad › transitions[1]: needs a \"trigger\" or an \"exitTime\""},
        {with(R"([0.35, -70, 0, 0], )", R"([0.1, -70, 0, 0], )"), "Anim/Bad › states[1].clip.curves[0].keys[2]: keys must be in time order"},
        {with(R"("length": 0.8)", R"("length": 0)"), "Anim/Bad › states[1].clip.length: must be more than 0 seconds"},
        {"{\n  \"states\": [,]\n}", "Anim/Bad: not valid JSON at line 2, column"},
    };
    for (const Case& c : cases) {
        Write("Animation/Bad.controller.json", c.text);
        // Every case reuses one path, so an asset held for it is dropped before the new text is
        // loaded.
        world.GetResources().Unload<AnimatorControllerAsset>("Animation/Bad");
        std::string message = "no error";
        try {
            world.GetResources().Load<AnimatorControllerAsset>("Animation/Bad");
        } catch (const ContentError& e) {
            message = e.what();
        }
        // The table shortens the path to the 8 characters of "Anim/Bad"; the full path is put back
        // here. Only the start of the message is compared, so the JSON case can leave the column
        // number open.
        const std::string expected = std::string(c.expected).replace(0, 8, "Animation/Bad");
        EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    }

    Write("Broken.json", R"({"name": "CatapultGo", "components": [{"type": "Animator", "controller": "Animation/Missing"}]})");
    std::string message = "no error";
    try {
        world.GetResources().LoadPrototype("Broken");
    } catch (const ContentError& e) {
        message = e.what();
    }
    EXPECT_EQ(message.rfind("Broken", 0), 0u) << message;
    EXPECT_NE(message.find("controller: no animator controller at 'Animation/Missing'"), std::string::npos) << message;
}

}  // namespace
