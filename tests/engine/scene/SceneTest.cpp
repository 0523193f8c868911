/*
 * Checks object lifetime, hook order, transforms, prototype loading, cloning and routines by
 * driving a World by hand. Hooks of the small Behaviour classes below append text to a trace
 * vector owned by the fixture, and a test compares that vector with the exact sequence it expects.
 * Time moves on only through World::Step, so delays and frame counts are exact and no real waiting
 * happens. The fixture must register the components before a test loads a prototype, since JSON
 * names them by text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Points at the running test's vector. It is null between tests, and Trace then drops the text.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Writes "label.hook" for each hook it overrides. It leaves the fixed-update hook alone, which the
// hook mask test relies on.
class Recorder : public Behaviour {
public:
    std::string label = "r";
    void OnCreate() override { Trace(label + ".create"); }
    void OnEnable() override { Trace(label + ".enable"); }
    void OnStart() override { Trace(label + ".start"); }
    void OnUpdate() override { Trace(label + ".update"); }
    void OnLateUpdate() override { Trace(label + ".late"); }
    void OnDisable() override { Trace(label + ".disable"); }
    void OnDestroy() override { Trace(label + ".destroy"); }
};

// Overrides nothing, so its hook mask is 0. It also serves as a routine host that adds nothing to
// the trace.
class Quiet : public Behaviour {};

// Holds references to a transform, an object and a component, a list of references, and plain
// values, so that one load or clone covers each of these kinds.
class Linker : public Behaviour {
public:
    Ref<Transform> target;
    Ref<SceneObject> other;
    Ref<Recorder> recorder;
    std::vector<Ref<SceneObject>> others;
    int count = 3;
    float speed = 1.5f;
    std::string text = "x";
    // Runs before each test of the fixture, so adding the same names to the global registry again
    // has to work.
    static void Register() {
        ComponentRegistry::Global()
            .Add<Linker>("Linker")
            .Field("target", &Linker::target)
            .Field("other", &Linker::other)
            .Field("recorder", &Linker::recorder)
            .Field("others", &Linker::others)
            .Field("count", &Linker::count)
            .Field("speed", &Linker::speed)
            .Field("text", &Linker::text);
        ComponentRegistry::Global().Add<Recorder>("Recorder").Field("label", &Recorder::label);
    }
};

// Counts before it throws, so updates tells how many times the hook was entered even though it
// never returns normally.
class Thrower : public Behaviour {
public:
    int updates = 0;
    void OnUpdate() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        EngineLog::SetEchoToStderr(false);
        // The log counts are static and outlive a test. Without the reset, an exact count such as
        // the 3 exceptions below would include those of earlier tests.
        EngineLog::ResetCounts();
        Linker::Register();
    }
    void TearDown() override {
        // A World local to a test body is gone by now, so its last hooks still found the vector.
        // Clearing the pointer here keeps it from dangling once the fixture is destroyed.
        g_trace = nullptr;
        EngineLog::SetEchoToStderr(true);
    }
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(SceneFixture, HooksRunInFrameOrderAndOnlyWhenOverridden) {
    World world;
    SceneObject* o = world.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    // Create and enable run inside AddComponent, while start waits for the first Step.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable"}));
    EXPECT_EQ(Behaviour::HooksOf<Quiet>(), 0u);
    EXPECT_EQ(r->GetHookMask() & HOOK_FIXED_UPDATE, 0u);
    trace.clear();
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.start", "r.update", "r.late", "r.update", "r.late"}));
    trace.clear();
    o->SetActive(false);
    // This step adds nothing to the trace because the object is inactive. The disable and enable
    // entries come from the SetActive calls themselves, and start does not run a second time.
    world.Step(0.1f);
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.disable", "r.enable"}));
    trace.clear();
    world.Destroy(o);
    EXPECT_TRUE(Ref<SceneObject>(o));  // still there until the frame ends
    // Taken while the component is alive: after the Step the raw pointer r may no longer be used,
    // but the Ref can still be asked.
    Ref<Recorder> ref(r);
    world.Step(0.1f);
    EXPECT_FALSE(ref);
    // A destroyed object still gets its update and late update in the frame under way. Disable and
    // destroy follow at the end of that frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"r.update", "r.late", "r.disable", "r.destroy"}));
}

TEST_F(SceneFixture, InactiveParentDefersCreationAndHierarchyQueriesWork) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    SceneObject* fit = world.CreateObject("Fit", root->GetTransform());
    SceneObject* content = world.CreateObject("Content", fit->GetTransform());
    // Only the root is switched off. Content is two levels below it, yet its create and enable are
    // held back until the root is active again.
    root->SetActive(false);
    content->AddComponent<Recorder>();
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(content->IsActiveInHierarchy());
    EXPECT_EQ(root->GetTransform()->Find("Fit/Content"), content->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Fit/Nope"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    root->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable"}));
    EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(content->GetTransform()->GetPath(), "Root/Fit/Content");
}

TEST_F(SceneFixture, TransformsComposeThroughParents) {
    World world;
    SceneObject* parent = world.CreateObject("P");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    // Turning 90 degrees about y takes the child's local (0, 0, 1) to (1, 0, 0). Adding the
    // parent's (10, 0, 0) gives a world position of (11, 0, 0).
    parent->GetTransform()->SetLocalRotation(Quat::Euler(0, 90, 0));
    SceneObject* child = world.CreateObject("C", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 0, 1});
    Vec3 p = child->GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    // With true the world position is kept. Without a parent local and world are the same, so
    // local x changes from 0 to 11.
    child->GetTransform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->GetTransform()->GetLocalPosition().x, 11, 1e-4);
}

TEST_F(SceneFixture, InstantiateClonesFieldsAndRemapsInternalReferences) {
    World world;
    // An empty path names the root object. The path "Arm" gives an object or a component depending
    // on the field's type: others takes the object, recorder the Recorder on it.
    nlohmann::json proto = R"({
      "name": "Catapult", "layer": "Fragment",
      "components": [{"type": "Linker", "target": "Arm/Spawn", "other": "", "recorder": "Arm", "others": ["Arm", "Arm/Spawn"],
                      "count": 7, "text": "hi"}],
      "children": [{"name": "Arm", "components": [{"type": "Recorder", "label": "arm"}],
                    "children": [{"name": "Spawn", "transform": {"position": [0, 2, 0]}}]}]
    })"_json;
    LoadContext ctx;
    ctx.file = "PoolPrototype/Catapult/Catapult";
    SceneObject* prototype = LoadPrototypeTree(world, proto, ctx);
    EXPECT_TRUE(trace.empty());  // prototypes never run hooks
    EXPECT_EQ(world.FindObjectOfType<Linker>(), nullptr);

    SceneObject* a = world.Instantiate(*prototype);
    SceneObject* b = world.Instantiate(*prototype);
    auto* la = a->GetComponent<Linker>();
    auto* lb = b->GetComponent<Linker>();
    ASSERT_TRUE(la && lb);
    EXPECT_EQ(a->GetLayer(), LAYER_FRAGMENT);
    EXPECT_EQ(la->count, 7);
    EXPECT_EQ(la->text, "hi");
    // Each clone must point into its own tree. References copied unchanged would lead both clones
    // back to the prototype's Spawn.
    EXPECT_EQ(la->target.Get(), a->GetTransform()->Find("Arm/Spawn"));
    EXPECT_EQ(lb->target.Get(), b->GetTransform()->Find("Arm/Spawn"));
    EXPECT_EQ(la->other.Get(), a);
    ASSERT_EQ(lb->others.size(), 2u);
    EXPECT_EQ(lb->others[0].Get(), b->GetTransform()->Find("Arm")->GetSceneObject());
    EXPECT_EQ(lb->others[1].Get(), b->GetTransform()->Find("Arm/Spawn")->GetSceneObject());
    EXPECT_EQ(la->recorder->label, "arm");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_FLOAT_EQ(la->target->GetPosition().y, 2.0f);
    // The entries read "arm" and not the default "r", so the fields are filled in before OnCreate
    // runs. There is one pair for each clone and none for the prototype.
    EXPECT_EQ(trace, (std::vector<std::string>{"arm.create", "arm.enable", "arm.create", "arm.enable"}));
}

TEST_F(SceneFixture, ContentErrorsNameFileObjectAndField) {
    World world;
    struct Case {
        const char* json;
        const char* message;
    };
    // A message reads file, object path, field, reason. In the others case "B" resolves although
    // the Linker sits on B, which has no children, so paths do not start at the component's own
    // object. Of the range cases, 2147483648 is one past the largest 32-bit int, 4294967305 is
    // 2^32 + 9 and would wrap to layer 9, and 1e39 is beyond the largest float, about 3.4e38. When
    // the name itself is unreadable, the message has no object path.
    const Case cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "count": "x"}]}]})",
         "Proto/X \u203a A/B \u203a count: expected a number"},
        {R"({"name": "A", "components": [{"type": "Linker", "bogus": 1}]})", "Proto/X \u203a A \u203a Linker.bogus: unknown field"},
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "Proto/X \u203a A \u203a Nope: unknown component type"},
        {R"({"name": "A", "components": [{"type": "Linker", "target": "Missing"}]})",
         "Proto/X \u203a A \u203a target: no child at 'Missing'"},
        {R"({"name": "A", "colour": 1})", "Proto/X \u203a A \u203a colour: unknown key"},
        // A reference is resolved after the whole tree is read, and still named at its object and item.
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "others": ["", "B", "Nope"]}]},
                                       {"name": "C"}]})",
         "Proto/X \u203a A/B \u203a others[2]: no child at 'Nope'"},
        // Regression: a number past its field's type was cast anyway (undefined behaviour; a
        // wrapped layer could even land in 0..31).
        {R"({"name": "A", "components": [{"type": "Linker", "count": 1.2e26}]})",
         "Proto/X \u203a A \u203a count: the number is out of range"},
        {R"({"name": "A", "components": [{"type": "Linker", "count": 2147483648}]})",
         "Proto/X \u203a A \u203a count: the number is out of range"},
        {R"({"name": "A", "layer": 4294967305})", "Proto/X \u203a A \u203a layer: expected a layer number 0-31 or a layer name"},
        {R"({"name": "A", "transform": {"position": [0, 1e300, 0]}})",
         "Proto/X \u203a A \u203a position: a number of the list is out of range"},
        {R"({"name": "A", "transform": {"scale": -1e39}})", "Proto/X \u203a A \u203a scale: the number is out of range"},
        // Regression: a name of another kind escaped as the JSON library's exception and ended the game.
        {R"({"name": [1]})", "Proto/X \u203a name: expected a text"},
        {R"({"name": "A", "transform": {"type": 5}})", "Proto/X \u203a A \u203a transform.type: expected a text"},
    };
    for (const Case& c : cases) {
        LoadContext ctx;
        ctx.file = "Proto/X";
        try {
            LoadPrototypeTree(world, nlohmann::json::parse(c.json), ctx);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(SceneFixture, DelayedDestroyAndExceptionsDoNotStopTheFrame) {
    World world;
    SceneObject* o = world.CreateObject("Doomed");
    o->AddComponent<Recorder>();
    SceneObject* bad = world.CreateObject("Bad");
    auto* thrower = bad->AddComponent<Thrower>();
    // Due after 0.25 s: the object is alive at 0.1 and 0.2 and gone in the step that reaches 0.3.
    world.Destroy(o, 0.25f);
    Ref<SceneObject> ref(o);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_TRUE(ref);
    world.Step(0.1f);
    EXPECT_FALSE(ref);
    // One update for each of the three steps: a throwing component stays in the frame loop, and
    // each exception is logged once.
    EXPECT_EQ(thrower->updates, 3);
    EXPECT_EQ(EngineLog::Count(LogSeverity::Exception), 3);
}

namespace {
// The parameters are references, so the caller's log and flag must live as long as the routine may
// be resumed.
Routine Steps(std::vector<std::string>& log, float& flag) {
    log.push_back("a");
    co_await WaitSeconds{0.5f};
    log.push_back("b");
    co_await NextFrame{};
    log.push_back("c");
    co_await WaitUntil{[&flag] { return flag > 0; }};
    log.push_back("d");
}
Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner1");
    co_await NextFrame{};
    log.push_back("inner2");
}
// Awaiting another routine runs its first part at once and holds this one until the inner one has
// finished.
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer1");
    co_await Inner(log);
    log.push_back("outer2");
}
}  // namespace

TEST_F(SceneFixture, RoutinesRunFirstPartAtOnceAndWaitOnTheGameClock) {
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<Quiet>();
    std::vector<std::string> log;
    float flag = 0;
    RoutineHandle h = world.StartRoutine(host, Steps(log, flag));
    // StartRoutine runs the body up to its first co_await before it returns.
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    // Four steps reach 0.4 s, short of the 0.5 s wait. The fifth completes it.
    for (int i = 0; i < 4; ++i) world.Step(0.1f);
    EXPECT_EQ(log.size(), 1u);
    world.Step(0.1f);  // 0.5 s
    EXPECT_EQ(log.back(), "b");
    world.Step(0.1f);
    EXPECT_EQ(log.back(), "c");
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(log.back(), "c");
    // The condition is looked at during a Step, so setting the flag has no effect until the next
    // one.
    flag = 1;
    world.Step(0.1f);
    EXPECT_EQ(log.back(), "d");
    EXPECT_FALSE(world.IsRoutineRunning(h));

    log.clear();
    world.StartRoutine(host, Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1"}));
    world.Step(0.1f);
    // The outer routine goes on in the same step in which the inner one ends, with no extra frame
    // between them.
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner1", "inner2", "outer2"}));
}

TEST_F(SceneFixture, RoutinesStopWithTheirHost) {
    World world;
    SceneObject* o = world.CreateObject("Host");
    auto* host = o->AddComponent<Quiet>();
    std::vector<std::string> log;
    float flag = 0;
    RoutineHandle h = world.StartRoutine(host, Steps(log, flag));
    // Deactivating the host stops its routine at once, without a Step. Activating it again does
    // not bring the routine back, so a new one is started below.
    o->SetActive(false);
    EXPECT_FALSE(world.IsRoutineRunning(h));
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
    o->SetActive(true);
    h = world.StartRoutine(host, Steps(log, flag));
    world.Destroy(o);
    world.Step(0.1f);
    // The live count is the real proof here. Only 0.1 s of the 0.5 s wait has passed, so the log
    // would hold no "b" even if the routine were still waiting.
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

TEST_F(SceneFixture, SceneUnloadKeepsPersistentObjectsAndNotifies) {
    World world;
    SceneObject* keep = world.CreateObject("Keep");
    world.DontDestroyOnLoad(keep);
    // Held as a Ref from the start, because a raw pointer could not be checked after the unload.
    Ref<SceneObject> gone(world.CreateObject("Gone"));
    int notices = 0;
    world.AddSceneUnloadedListener([&] { ++notices; });
    world.UnloadScene();
    world.Step(0.1f);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(Ref<SceneObject>(keep));
    EXPECT_EQ(notices, 1);
}
