// The object store's destroy pipeline: freeing from inside hooks, re-entrancy, deferred
// destroys, objects kept for reuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Entries read "label.event". SetUp clears the list, so one test's entries do not reach the next.
std::vector<std::string> g_trace;

/// Runs whatever the test gives it from its destruction and deactivation hooks.
class Hooked : public Behaviour {
public:
    std::string label;
    // Both callbacks may stay empty; the hooks check before calling them.
    std::function<void(Hooked&)> onDestroy;
    std::function<void(Hooked&)> onDisable;
    void OnDisable() override {
        // Recorded before the callback runs, so that the entry stands ahead of anything a nested
        // destroy adds.
        g_trace.push_back(label + ".disable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        g_trace.push_back(label + ".destroy");
        if (onDestroy) onDestroy(*this);
    }
};

class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting is static and outlasts the test, which is why TearDown has to turn it
        // back on.
        EngineLog::SetEchoToStderr(false);
        g_trace.clear();
    }
    void TearDown() override { EngineLog::SetEchoToStderr(true); }
    // Gives the object and its component the same name, so trace entries can be read as object
    // names. The returned pointer is only good while the object lives.
    Hooked* Make(const std::string& name, Transform* parent = nullptr) {
        auto* h = world.CreateObject(name, parent)->AddComponent<Hooked>();
        h->label = name;
        return h;
    }
    // As a fixture member it outlives the locals of the test body. An object left alive at the end
    // of a test must not carry a callback that captures those locals by reference.
    World world;
};

// Regression: a destruction hook that destroyed a child at once left the pass reading the
// freed child (caught by the address sanitizer).
TEST_F(ObjectStoreTest, ADestroyHookThatFreesAChildAtOnceLeavesThePassSound) {
    Hooked* parent = Make("parent");
    Hooked* child = Make("child", parent->GetTransform());
    Make("grandchild", child->GetTransform());
    // The raw pointer dangles once the child is freed, while a Ref can still be asked whether its
    // object exists.
    Ref<SceneObject> childRef(child->GetSceneObject());
    parent->onDestroy = [childRef](Hooked& self) { self.GetWorld().DestroyImmediate(childRef.Get()); };
    world.DestroyImmediate(parent->GetSceneObject());
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.LiveObjectCount(), 0u);
    // Every object of the tree had its hooks exactly once.
    std::vector<std::string> want = {"parent.disable", "child.disable", "grandchild.disable",
                                     "parent.destroy", "child.destroy", "grandchild.destroy"};
    // The whole tree is disabled before the first destroy hook, and both halves go parent first.
    // The request made inside the parent's hook adds no second round for the child.
    EXPECT_EQ(g_trace, want);
}

TEST_F(ObjectStoreTest, AnImmediateDestroyAskedDuringAPassRunsRightAfterIt) {
    Hooked* a = Make("a");
    // A separate root, not a child of a, so only the request inside the hook can end it.
    Hooked* b = Make("b");
    Ref<SceneObject> bRef(b->GetSceneObject());
    bool bAliveInHook = false;
    a->onDestroy = [&](Hooked& self) {
        self.GetWorld().DestroyImmediate(bRef.Get());
        bAliveInHook = static_cast<bool>(bRef);  // queued, not freed under the running pass
    };
    world.DestroyImmediate(a->GetSceneObject());
    EXPECT_TRUE(bAliveInHook);
    EXPECT_FALSE(bRef) << "gone by the time the outer destroy returns";
    EXPECT_EQ(world.LiveObjectCount(), 0u);
}

TEST_F(ObjectStoreTest, HooksThatReshapeTheDoomedTreeLeaveNothingDangling) {
    Hooked* root = Make("root");
    Hooked* kept = Make("kept");
    Hooked* moved = Make("moved", root->GetTransform());
    Ref<SceneObject> late;
    // One hook moves a doomed child out to a surviving parent; another hangs a new child on the
    // dying root.
    root->onDestroy = [&](Hooked& self) {
        late = self.GetWorld().CreateObject("late", self.GetTransform());
    };
    // Leaving the dying root does not save the object: it was already part of the pass, so it must
    // also be taken off its new parent.
    moved->onDestroy = [&](Hooked& self) { self.GetTransform()->SetParent(kept->GetTransform(), false); };
    world.Destroy(root->GetSceneObject());
    world.Step(0.1f);
    EXPECT_FALSE(late) << "a child attached during the pass follows it";
    EXPECT_EQ(kept->GetTransform()->GetChildCount(), 0) << "the doomed child was cut loose, not left dangling";
    // Four objects existed by the end of the pass: root, kept, moved and late. Only kept was never
    // doomed.
    EXPECT_EQ(world.LiveObjectCount(), 1u);
    ASSERT_EQ(world.GetRoots().size(), 1u);
    EXPECT_EQ(world.GetRoots()[0], kept->GetSceneObject());
}

TEST_F(ObjectStoreTest, DestroyingAComponentFromItsOwnObjectsHookIsQueuedToo) {
    Hooked* a = Make("a");
    auto* extra = a->GetSceneObject()->AddComponent<Hooked>();
    extra->label = "extra";
    // Runs in the disable half, when the object's components, extra among them, are about to be
    // destroyed anyway.
    a->onDisable = [extra](Hooked& self) { self.GetWorld().DestroyImmediate(extra); };
    world.DestroyImmediate(a->GetSceneObject());
    EXPECT_EQ(world.LiveObjectCount(), 0u);
    // extra is due twice, by the hook's request and along with its object, yet its destroy hook
    // must run once.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "extra.destroy"), 1);
}

TEST_F(ObjectStoreTest, DeferredDestroysWaitForTheirTimeAndTheDestroyStage) {
    Hooked* soon = Make("soon");
    Hooked* later = Make("later");
    Ref<SceneObject> soonRef(soon->GetSceneObject()), laterRef(later->GetSceneObject());
    world.Destroy(soon->GetSceneObject());
    world.Destroy(later->GetSceneObject(), 0.25f);
    EXPECT_TRUE(soonRef) << "readable until the frame frees it";
    EXPECT_TRUE(soon->GetSceneObject()->IsDestroying());
    // The clock reaches 0.1, 0.2 and 0.3 s over the three steps, so the 0.25 s delay runs out in
    // the third. The destroy without a delay is carried out in the first.
    world.Step(0.1f);
    EXPECT_FALSE(soonRef);
    EXPECT_TRUE(laterRef);
    world.Step(0.1f);
    EXPECT_TRUE(laterRef);
    world.Step(0.1f);
    EXPECT_FALSE(laterRef);
}

TEST_F(ObjectStoreTest, AReusedObjectStartsANewLife) {
    SceneObject* first = world.CreateObject("first");
    // Everything set here differs from what a new object has, so any value carried over to the
    // next life would show below.
    first->SetTag("Ground");
    first->SetLayer(LAYER_FRAGMENT);
    first->GetTransform()->SetLocalPosition({1, 2, 3});
    world.CreateObject("child", first->GetTransform());
    Ref<SceneObject> old(first);
    Ref<Transform> oldTransform(first->GetTransform());
    // Copied now, because first must not be read after the destroy: its storage may already belong
    // to the next object.
    const int oldId = first->GetInstanceID();
    world.DestroyImmediate(first);
    SceneObject* next = world.CreateObject("next");
    EXPECT_FALSE(old) << "references to the earlier life read as absent";
    EXPECT_FALSE(oldTransform);
    EXPECT_NE(next->GetInstanceID(), oldId);
    EXPECT_EQ(next->GetName(), "next");
    EXPECT_EQ(next->GetTag(), "Untagged");
    EXPECT_EQ(next->GetLayer(), 0);
    EXPECT_TRUE(next->IsActiveSelf());
    EXPECT_FALSE(next->IsDestroying());
    EXPECT_EQ(next->GetTransform()->GetChildCount(), 0);
    EXPECT_EQ(next->GetTransform()->GetPosition(), (Vec3{0, 0, 0}));
    // The one component is the Transform that every object is created with.
    EXPECT_EQ(next->GetComponents().size(), 1u);
}

}  // namespace
