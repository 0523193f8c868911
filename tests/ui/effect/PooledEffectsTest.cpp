// Pooled UI effects: when each appearance goes back to its pool (its show time, its parent hidden,
// its animation's end), in counted frames of 1/30 s, and the pools the effect registry sets up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/pool/LogCapture.h"
#include "core/pool/MonoPoolRoot.h"
#include "engine/resources/Resources.h"
#include "engine/scene/PrototypeLoader.h"
#include "ui/UIExtrasFixture.h"
#include "ui/effect/ExpressionEffect.h"
#include "ui/effect/ExpressionModule.h"

// Effect classes are found by the prefix in their class name, so these live outside any namespace.
class Effect_P_TestSpark final : public BaseFramework::ExpressionEffect<Effect_P_TestSpark> {
public:
    // Prototype JSON names the class by this string, so it must be registered before such a
    // prototype is loaded. RegisterFields is what lets the JSON set showTime.
    static void Register(engine::ComponentRegistry& registry) {
        auto builder = registry.Add<Effect_P_TestSpark>("Effect_P_TestSpark");
        RegisterFields(builder);
    }
};

/// Stays out when hidden.
class Effect_P_TestSticky final : public BaseFramework::ExpressionEffect<Effect_P_TestSticky> {
public:
    static void Register(engine::ComponentRegistry& registry) {
        auto builder = registry.Add<Effect_P_TestSticky>("Effect_P_TestSticky");
        RegisterFields(builder);
    }
    // With this false, hiding the parent leaves the effect out, and without a show time nothing
    // else in the test returns it.
    bool isAutoRecycleOnDisable() const override { return false; }
};

/// Plays its animation but stays out when it ends.
class Effect_P_TestLingering final : public BaseFramework::FrameAniExpressionEffect<Effect_P_TestLingering> {
public:
    static void Register(engine::ComponentRegistry& registry) { registry.Add<Effect_P_TestLingering>("Effect_P_TestLingering"); }
    // The animation's end then no longer returns the effect, so its last frame can still be read
    // from the image afterwards.
    bool isAutoRecycleOnAniFinish() const override { return false; }
};

// Its name holds no known prefix, so its prototype folder can only come from an entry in
// otherPrefabPathDic.
class UnlistedTestEffect final : public BaseFramework::ExpressionEffect<UnlistedTestEffect> {
public:
    static void Register(engine::ComponentRegistry& registry) { registry.Add<UnlistedTestEffect>("UnlistedTestEffect"); }
};

namespace {

using BaseFramework::MonoPool;
using BaseFramework::MonoPoolRoot;

// Each test puts prototypes into the world's resources, pops effects through ExpressionModule,
// shows them under layer and steps the world until they are back in their pools.
class PooledEffects : public uiextras::UIExtrasFixture {
protected:
    void SetUp() override {
        UIExtrasFixture::SetUp();
        // The registry is global while SetUp runs before each test, so the same four classes are
        // registered again every time.
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        Effect_P_TestSpark::Register(registry);
        Effect_P_TestSticky::Register(registry);
        UnlistedTestEffect::Register(registry);
        Effect_P_TestLingering::Register(registry);
        for (int i = 0; i < 3; ++i) {
            frames.push_back(std::make_shared<engine::Sprite>());
            frames.back()->name = "f" + std::to_string(i);
        }
        // The common parent of the shown effects. Tests hide and show this object to trigger the
        // return on disable.
        layer = MakeScreen(R"([{"name": "Layer", "transform": {"type": "UIRect", "sizeDelta": [400, 400]}}])")
                    ->GetTransform()
                    ->Find("Layer");
    }
    void TearDown() override {
        // The path map is static and outlives the test, so an entry left here would let an unknown
        // name resolve in a later one.
        ExpressionModule::otherPrefabPathDic.clear();
        UIExtrasFixture::TearDown();
    }
    /// Puts a prototype built from JSON at `path`; its frame animations (if any) get our frames.
    engine::SceneObject* Prototype(const std::string& path, const std::string& json) {
        engine::LoadContext ctx;
        ctx.file = path;
        ctx.resources = &world->GetResources();
        auto prototype = std::make_unique<engine::Prototype>();
        prototype->root = engine::LoadPrototypeTree(*world, nlohmann::json::parse(json), ctx);
        // The sprites exist only in code and cannot be named in the JSON, so they are set on the
        // loaded tree before the prototype is stored and cloned.
        if (auto* animation = prototype->root->GetComponentInChildren<FrameAnimation>(true)) animation->spts = frames;
        // The resources take over the prototype under this path. The returned root belongs to them
        // and must not be destroyed by the caller.
        return world->GetResources().Put(path, std::move(prototype))->root;
    }
    /// A prototype of one UI object with this effect component.
    void EffectPrototype(const std::string& type, const std::string& fields = "") {
        // The path has to match what the module derives from the class name: the folder for the
        // Effect_P_ prefix, a slash, then the name. The fields text is pasted right after the
        // type, so it must start with a comma, as in , "showTime": 0.5.
        Prototype(std::string(ExpressionModule::PLACE_PATH) + "/" + type,
                  R"({"name": ")" + type + R"(", "transform": {"type": "UIRect", "sizeDelta": [50, 50]},
                      "components": [{"type": ")" + type + "\"" + fields + "}]}");
    }
    /// A sequence-frame prototype named `name`: the effect on the root, the animation on a child.
    void SequencePrototype(const std::string& name, bool withAnimation = true) {
        // At 10 frames per second each sprite lasts 0.1 s, which is 3 steps of 1/30 s. Without the
        // child the effect finds no FrameAnimation, which is the failure the last test looks for.
        std::string child = withAnimation ? R"(, "children": [{"name": "Anim", "transform": {"type": "UIRect"},
            "components": [{"type": "UIImage"}, {"type": "FrameAnimation", "frameRate": 10}]}])"
                                          : "";
        Prototype(std::string(ExpressionModule::SEQUENCE_FRAME_ANIM_PATH) + "/" + name,
                  R"({"name": ")" + name + R"(", "transform": {"type": "UIRect"},
                      "components": [{"type": "SequenceFrameAnim"}])" + child + "}");
    }
    /// Frames stepped until `item` is back in its pool (at most `limit`); limit + 1 if it never is.
    template <typename T>
    int FramesUntilBack(T* item, int limit = 90) {
        // The check follows the step, so the smallest result is 1. An item that never returns
        // gives 91 with the default limit, which passes a lower bound alone; callers that expect a
        // return therefore need an upper bound too.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (item->isRecycled()) return frame;
        }
        return limit + 1;
    }
    template <typename T>
    static bool Parked(T* item) {
        // Asks for the object's own active flag, because a merely hidden parent would already make
        // it inactive in the hierarchy. Being back also means hanging under the pool root, no
        // longer under layer.
        return item->isRecycled() && !item->GetSceneObject()->IsActiveSelf() &&
               item->GetTransform()->GetParent() == MonoPoolRoot::instance()->GetTransform();
    }
    static std::string Shown(SequenceFrameAnim* fx) {
        auto* image = fx->frameAnimation()->GetImage();
        return image->IsEnabled() && image->GetSprite() ? image->GetSprite()->name : "-";
    }

    // The three sprites f0 to f2, shared by the animations of all prototypes in a test.
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    engine::Transform* layer = nullptr;
};

// One object is shown twice, first at a local and then at a world position, and its frames are
// counted each time. The second count proves that the wait starts anew with each appearance.
TEST_F(PooledEffects, EveryAppearanceReturnsShowTimeLater) {
    EffectPrototype("Effect_P_TestSpark", R"(, "showTime": 0.5)");
    auto* fx = ExpressionModule::PopEffect<Effect_P_TestSpark>();
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->showTime, 0.5f) << "the prototype's show time is cloned";
    fx->ShowInLocalPos(layer, {10, 20, 0});
    EXPECT_EQ(fx->GetTransform()->GetParent(), layer);
    EXPECT_EQ(fx->GetTransform()->GetLocalPosition(), (engine::Vec3{10, 20, 0}));
    EXPECT_TRUE(fx->GetSceneObject()->IsActiveInHierarchy());
    // 0.5 s is 15 frames; the first frame starts the wait.
    int first = FramesUntilBack(fx);
    EXPECT_GE(first, 15);
    // The two frames above 15 leave room for the frame that starts the wait and for float sums
    // that fall just short of 0.5 s.
    EXPECT_LE(first, 17);
    EXPECT_TRUE(Parked(fx));

    Step(2);  // past the pool's freeze time: the same object comes out again
    ASSERT_EQ(ExpressionModule::PopEffect<Effect_P_TestSpark>(), fx);
    // Taken through the layer's own transform, so the expected point holds wherever the screen
    // places the layer. The comparison below needs a tolerance because the conversion back and
    // forth rounds.
    const engine::Vec3 at = layer->TransformPoint({-30, 40, 0});
    fx->ShowInWorldPos(layer, at);
    EXPECT_EQ(fx->GetTransform()->GetParent(), layer);
    EXPECT_LT((fx->GetTransform()->GetPosition() - at).Length(), 1e-3f);
    EXPECT_FALSE(fx->isRecycled());
    int second = FramesUntilBack(fx);
    EXPECT_GE(second, 15) << "timed from this appearance";
    EXPECT_LE(second, 17);
}

// The effect is hidden 5 frames into a 15 frame wait, so the early return has to cancel that wait
// as well. Otherwise it would fire during the next appearance of the same object.
TEST_F(PooledEffects, HidingItsParentReturnsItAndEndsItsShowTime) {
    EffectPrototype("Effect_P_TestSpark", R"(, "showTime": 0.5)");
    auto* fx = ExpressionModule::PopEffect<Effect_P_TestSpark>();
    fx->ShowInLocalPos(layer, {});
    Step(5);
    layer->GetSceneObject()->SetActive(false);
    EXPECT_FALSE(fx->isRecycled()) << "not inside the deactivation";
    Step();
    EXPECT_TRUE(Parked(fx)) << "back at the next timer pass";
    layer->GetSceneObject()->SetActive(true);
    Step(2);
    ASSERT_EQ(ExpressionModule::PopEffect<Effect_P_TestSpark>(), fx);
    fx->ShowInLocalPos(layer, {});
    // The first appearance's wait would have ended 8 frames into this one.
    Step(14);
    // 14 frames lie past the point where the old wait would end and still short of the 15 this
    // appearance lasts, so only a leftover wait could have returned it here.
    EXPECT_FALSE(fx->isRecycled()) << "the earlier appearance's wait must not cut this one short";
    // 14 + 3 gives the same upper limit of 17 frames as an undisturbed appearance.
    EXPECT_LE(FramesUntilBack(fx), 3);

    // One destroyed in the frame it was hidden is simply gone when the return comes due.
    Step(2);
    auto* doomed = ExpressionModule::PopEffect<Effect_P_TestSpark>();
    doomed->ShowInLocalPos(layer, {});
    Step();
    engine::Ref<Effect_P_TestSpark> ref(doomed);
    layer->GetSceneObject()->SetActive(false);
    // The return is already scheduled but not yet carried out, so it comes due for an object that
    // no longer exists.
    world->Destroy(doomed->GetSceneObject());
    Step(2);
    EXPECT_FALSE(ref);
    // The pool's only object was taken out and then destroyed. A count of 0 shows that the pending
    // return put no dead object back.
    EXPECT_EQ(MonoPool<Effect_P_TestSpark>::instance()->pools.at("Effect_P_TestSpark")->CachedCount(), 0u);
}

// The prototypes set no showTime, so 3 s, or 90 frames, must pass without a return. After that
// only the answer of isAutoRecycleOnDisable separates the two cases.
TEST_F(PooledEffects, WithoutShowTimeOnlyHidingReturnsIt) {
    struct Case {
        const char* type;
        bool backWhenHidden;
    } cases[] = {{"Effect_P_TestSpark", true}, {"Effect_P_TestSticky", false}};
    for (const Case& c : cases) {
        EffectPrototype(c.type);
        // The two pops return unrelated pointer types, so one is cast to the shared base and the
        // other converts to it.
        BaseFramework::ExpressionEffect<>* fx = c.backWhenHidden
                                                    ? static_cast<BaseFramework::ExpressionEffect<>*>(ExpressionModule::PopEffect<Effect_P_TestSpark>())
                                                    : ExpressionModule::PopEffect<Effect_P_TestSticky>();
        fx->ShowInLocalPos(layer, {});
        StepSeconds(3);
        EXPECT_FALSE(fx->isRecycled()) << c.type << ": no timed return";
        layer->GetSceneObject()->SetActive(false);
        Step(2);
        EXPECT_EQ(fx->isRecycled(), c.backWhenHidden) << c.type;
        // The next case shows its effect under the same layer, which has to be visible again by
        // then.
        layer->GetSceneObject()->SetActive(true);
    }
}

// No test code creates a pool: PrepareEffect and PopEffect do so on first use, from the path that
// the class name leads to.
TEST_F(PooledEffects, PoolsAreSetUpFromTheRegistryOnFirstUse) {
    EffectPrototype("Effect_P_TestSpark");
    ExpressionModule::PrepareEffect<Effect_P_TestSpark>(3);
    auto& pool = *MonoPool<Effect_P_TestSpark>::instance()->pools.at("Effect_P_TestSpark");
    EXPECT_EQ(pool.CachedCount(), 3u);
    Step(2);
    auto* fx = ExpressionModule::PopEffect<Effect_P_TestSpark>();
    // Going from 3 to 2 shows that the pop took a prepared object and did not clone a fourth.
    EXPECT_TRUE(fx->isRecycled() == false && pool.CachedCount() == 2u) << "a prepared one comes out";

    // A class without a known prefix needs a map entry.
    EXPECT_THROW(ExpressionModule::PopEffect<UnlistedTestEffect>(), ArgumentError);
    // The entry names only the folder; the class name is appended, giving
    // Test/Custom/UnlistedTestEffect. The failed pop above must leave nothing behind that would
    // keep this later one from succeeding.
    ExpressionModule::otherPrefabPathDic["UnlistedTestEffect"] = "Test/Custom";
    Prototype("Test/Custom/UnlistedTestEffect",
              R"({"name": "UnlistedTestEffect", "transform": {"type": "UIRect"}, "components": [{"type": "UnlistedTestEffect"}]})");
    auto* other = ExpressionModule::PopEffect<UnlistedTestEffect>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetName(), "UnlistedTestEffect");
}

TEST_F(PooledEffects, ASequenceEffectPlaysOnceAndGoesBackAtItsAnimationsEnd) {
    SequencePrototype("VfxBurst");
    SequenceFrameAnim* fx = ExpressionModule::ShowSequenceFrameAnim("VfxBurst", layer);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetName(), "VfxBurst");
    EXPECT_EQ(fx->GetTransform()->GetParent(), layer);
    EXPECT_TRUE(fx->GetSceneObject()->IsActiveInHierarchy());
    // Shown in the same frame as the first, so both animations end in the same step and both are
    // parked after the first pass.
    SequenceFrameAnim* other = ExpressionModule::ShowSequenceFrameAnim("VfxBurst", layer);
    EXPECT_NE(other, fx) << "two at once are two objects";

    for (int pass = 0; pass < 2; ++pass) {
        // Three frames 0.1 s (3 frames) apart; the timer ends the pass in the step that sets the
        // last frame, so the effect is back within that step.
        std::string seen;
        int frame = 0;
        // The limit of 30 frames keeps an effect that never returns from hanging the test.
        while (!fx->isRecycled() && frame < 30) {
            Step();
            ++frame;
            // Steps 1 to 3 show f0 and steps 4 to 6 show f1. Step 7 sets f2 and returns the effect
            // at once, so f2 is not recorded.
            if (!fx->isRecycled()) seen += Shown(fx);
        }
        EXPECT_EQ(seen, "f0f0f0f1f1f1") << "pass " << pass;
        EXPECT_TRUE(Parked(fx)) << "pass " << pass;
        EXPECT_TRUE(Parked(other)) << "pass " << pass;
        EXPECT_EQ(fx->frameAnimation()->CurrentIndex(), 0) << "rewound for the next appearance";
        Step(2);
        SequenceFrameAnim* again = ExpressionModule::ShowSequenceFrameAnim("VfxBurst", layer);
        EXPECT_TRUE(again == fx || again == other) << "a parked object is reused";
        // Either parked object may come out. After the swap fx is the one now playing and other is
        // the one still in the pool, which is why other counts as parked in the second pass too.
        other = again == fx ? other : fx;
        fx = again;
    }
}

TEST_F(PooledEffects, ASequenceEffectPausesAndResumesItsAnimation) {
    SequencePrototype("VfxBurst");
    SequenceFrameAnim* fx = ExpressionModule::ShowSequenceFrameAnim("VfxBurst", layer);
    Step();
    fx->Pause();
    // The whole animation takes only 7 frames, so 30 frames without a change or a return show that
    // the pause holds both.
    StepSeconds(1);
    EXPECT_EQ(Shown(fx), "f0");
    EXPECT_FALSE(fx->isRecycled());
    fx->Resume();
    Step(3);
    EXPECT_EQ(Shown(fx), "f1");
    // After f1 appears, f2 and with it the return are due 3 frames later; the fourth allows for
    // rounding.
    EXPECT_LE(FramesUntilBack(fx), 4);
}

TEST_F(PooledEffects, AnEffectMayOutliveItsAnimation) {
    Prototype(std::string(ExpressionModule::PLACE_PATH) + "/Effect_P_TestLingering",
              R"({"name": "Effect_P_TestLingering", "transform": {"type": "UIRect"}, "components": [{"type": "Effect_P_TestLingering"}],
                  "children": [{"name": "Anim", "transform": {"type": "UIRect"},
                                "components": [{"type": "UIImage"}, {"type": "FrameAnimation", "frameRate": 10}]}]})");
    auto* fx = ExpressionModule::PopEffect<Effect_P_TestLingering>();
    fx->ShowInLocalPos(layer, {});
    // 1 s is 30 frames, well past the 7 the animation needs, so its end has come and gone when the
    // effect is checked.
    StepSeconds(1);
    EXPECT_FALSE(fx->isRecycled());
    EXPECT_EQ(fx->frameAnimation()->GetImage()->GetSprite()->name, "f2") << "the animation ended on its last frame";
}

TEST_F(PooledEffects, ASequenceEffectWithoutAnimationFailsNamingItsObject) {
    // The capture has to exist before the effect is created, because the failure is looked for in
    // the log and not as an exception or a return value.
    testsupport::LogCapture log;
    SequencePrototype("VfxEmpty", false);
    ExpressionModule::ShowSequenceFrameAnim("VfxEmpty", layer);
    bool named = false;
    for (const auto& line : log.lines)
        named = named || line.text.find("VfxEmpty, component <FrameAnimation> not find") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
