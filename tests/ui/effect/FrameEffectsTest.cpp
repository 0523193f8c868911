// Frame animations stepped by the timers and by the physics step, the lightning's shape and
// texture-sheet cells, and where effect prototypes are looked for.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/LogCapture.h"
#include "engine/render/LineRenderer.h"
#include "ui/UIExtrasFixture.h"
#include "ui/effect/ExpressionModule.h"
#include "ui/effect/ExpressionUtils.h"
#include "ui/effect/FrameAnimation.h"
#include "ui/effect/SingleSequenceFrameAnim.h"
#include "ui/effect/UVChainLightning.h"

namespace {

class Effects : public uiextras::UIExtrasFixture {
protected:
    void SetUp() override {
        UIExtrasFixture::SetUp();
        for (int i = 0; i < 6; ++i) {
            frames.push_back(std::make_shared<engine::Sprite>());
            frames.back()->name = "f" + std::to_string(i);
        }
    }
    /// An image on the screen with this animation component; its frames are `count` of ours.
    engine::SceneObject* Animated(const std::string& component, int count) {
        engine::SceneObject* root = MakeScreen(R"([{"name": "Anim", "transform": {"type": "UIRect", "sizeDelta": [100, 100]},
            "components": [{"type": "UIImage"}]}])");
        engine::SceneObject* o = root->GetTransform()->Find("Anim")->GetSceneObject();
        // Frames are given in code (content would name sprites); the component is added inactive
        // so that its creation sees them.
        o->SetActive(false);
        auto fields = nlohmann::json::parse(component);
        if (fields["type"] == "FrameAnimation") {
            auto* a = o->AddComponent<FrameAnimation>();
            a->spts.assign(frames.begin(), frames.begin() + count);
            a->frameRate = fields.value("frameRate", 12);
            a->loop = fields.value("loop", 1);
            a->loopInterval = fields.value("loopInterval", 0.0f);
            a->delay = fields.value("delay", 0.0f);
        } else {
            auto* a = o->AddComponent<SingleSequenceFrameAnim>();
            a->Source.assign(frames.begin(), frames.begin() + count);
        }
        return o;
    }
    /// "f3", or "-" while the image is hidden.
    static std::string Shown(engine::SceneObject* o) {
        auto* img = o->GetComponent<engine::UIImage>();
        if (!img->IsEnabled()) return "-";
        return img->GetSprite() ? img->GetSprite()->name : "?";
    }
    std::vector<std::shared_ptr<engine::Sprite>> frames;
};

TEST_F(Effects, FrameAnimationPlaysItsPassesWithAPauseBetween) {
    engine::SceneObject* o = Animated(R"({"type": "FrameAnimation", "loop": 2, "loopInterval": 1})", 6);
    auto* a = o->GetComponent<FrameAnimation>();
    int loops = 0, finished = 0;
    a->SetOnAniLoopOne([&] { ++loops; });
    a->SetOnAniFinish([&] { ++finished; });
    o->SetActive(true);
    // Steps of 1/120 s; each change is noted with the step at which it showed.
    std::vector<std::string> changes;
    std::string last;
    for (int step = 1; step <= 300; ++step) {
        world->Step(1.0f / 120);
        std::string now = Shown(o);
        if (now != last) changes.push_back(now + "@" + std::to_string(step));
        last = now;
    }
    // One pass: a frame every 1/12 s (10 steps, 11 where float sums fall short); the pass's end
    // hides the image for 1 s within the step that set its last frame; then the second pass, whose
    // last frame stays.
    std::vector<std::string> want = {"f0@1",   "f1@12",  "f2@22",  "f3@32",  "f4@42",  "-@52",
                                     "f0@173", "f1@183", "f2@193", "f3@203", "f4@213", "f5@223"};
    EXPECT_EQ(changes, want);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Shown(o), "f5") << "the last frame stays";
}

TEST_F(Effects, EndlessAnimationStopsAndRewindsWhenHidden) {
    engine::SceneObject* o = Animated(R"({"type": "FrameAnimation", "loop": -1})", 3);
    auto* a = o->GetComponent<FrameAnimation>();
    int loops = 0;
    a->SetOnAniLoopOne([&] { ++loops; });
    o->SetActive(true);
    Step(4);  // frames at the first step and 1/12 s later
    EXPECT_EQ(Shown(o), "f1");
    StepSeconds(2);
    int played = loops;
    EXPECT_GE(played, 6) << "passes follow each other without end";
    o->SetActive(false);
    EXPECT_EQ(a->CurrentIndex(), 0);
    EXPECT_EQ(o->GetComponent<engine::UIImage>()->GetSprite()->name, "f0");
    StepSeconds(1);
    EXPECT_EQ(loops, played) << "its timer stopped";
    o->SetActive(true);
    Step(1);
    EXPECT_EQ(Shown(o), "f0") << "plays again from the first frame";
    a->Pause();
    StepSeconds(1);
    EXPECT_EQ(Shown(o), "f0");
    a->Resume();
    Step(3);
    EXPECT_EQ(Shown(o), "f1");
}

TEST_F(Effects, AnAnimationWithoutFramesFailsAtCreation) {
    testsupport::LogCapture log;
    engine::SceneObject* o = Animated(R"({"type": "FrameAnimation"})", 0);
    o->SetActive(true);
    bool named = false;
    for (const auto& line : log.lines) named = named || line.text.find("[FrameAnimation]Anim, sptes is empty") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(Effects, SequenceFramesFollowThePhysicsStep) {
    engine::SceneObject* o = Animated(R"({"type": "SingleSequenceFrameAnim"})", 4);
    o->SetActive(true);
    auto* a = o->GetComponent<SingleSequenceFrameAnim>();
    std::string seen;
    for (int step = 1; step <= 25; ++step) {
        world->Step(world->GetClock().fixedDeltaTime);  // one physics step per frame
        seen += Shown(o).substr(1);
    }
    // 1/12 s is 4.17 steps of 1/50 s: a new frame every fifth step; frame 3 is replaced by frame 0
    // within its own step and never shows.
    EXPECT_EQ(seen, "0000011111222220000000000");
    EXPECT_FALSE(a->playingAnim);
    a->PlayOrStop(true);
    for (int step = 0; step < 5; ++step) world->Step(world->GetClock().fixedDeltaTime);
    EXPECT_EQ(Shown(o), "f0");
    EXPECT_EQ(a->mIndex, 1) << "a new pass starts, 1/12 s after the end of the last";
}

TEST_F(Effects, LightningShapesAndSheetCells) {
    engine::SceneObject* root = Build(R"({"name": "Bolt", "components": [{"type": "LineRenderer"},
        {"type": "UVChainLightning", "matTextureRows": 2, "matTextureColumns": 2, "animationMode": "PingPong",
         "startPoint": "A", "endPoint": "B"}],
        "children": [{"name": "A", "transform": {"position": [0, 0, 0]}}, {"name": "B", "transform": {"position": [4, 0, 0]}}]})");
    auto* bolt = root->GetComponent<UVChainLightning>();
    auto* line = root->GetComponent<engine::LineRenderer>();
    bolt->randomGenerator.seed(7);
    Step();  // the first frame starts it between A and B
    ASSERT_EQ(line->GetPositionCount(), 65);
    EXPECT_EQ(line->positions.front(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(line->positions.back(), (engine::Vec3{4, 0, 0}));
    for (engine::Vec3 p : line->positions) EXPECT_LT(std::abs(p.y) + std::abs(p.z), 4 * 0.15f * 2.2f) << "within the chaos";
    EXPECT_EQ(line->material->GetMainTextureScale(), (engine::Vec2{0.5f, 0.5f}));

    struct ModeCase {
        LightningBoltMode mode;
        std::vector<int> cells;
    } modes[] = {{LightningBoltMode::PingPong, {0, 1, 2, 3, 2, 1, 0, 1, 2}}, {LightningBoltMode::Loop, {0, 1, 2, 3, 0, 1, 2}},
                 {LightningBoltMode::None, {0, 0, 0}}};
    const engine::Vec2 offsets[] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
    for (const ModeCase& m : modes) {
        bolt->animationMode = m.mode;
        bolt->animationOffsetIndex = 0;
        bolt->animationPingPongDir = 1;
        std::vector<int> got;
        for (size_t i = 0; i < m.cells.size(); ++i) {
            bolt->GenerateAndDraw({0, 0, 0}, {4, 0, 0});
            got.push_back(bolt->CurrentCell());
            EXPECT_EQ(line->material->GetMainTextureOffset(), offsets[bolt->CurrentCell()]);
        }
        EXPECT_EQ(got, m.cells);
    }
    for (int generations : {0, 9}) {
        bolt->segment = generations;
        bolt->GenerateAndDraw({0, 0, 0}, {4, 0, 0});
        EXPECT_EQ(line->GetPositionCount(), 2) << generations << " generations: a straight line";
    }
    bolt->segment = 3;
    bolt->GenerateAndDraw({0, 0, 0}, {4, 0, 0});
    EXPECT_EQ(line->GetPositionCount(), 9);
    // Losing an end clears the line at the next shape.
    root->GetTransform()->Find("B")->GetSceneObject()->SetActive(false);
    world->Destroy(root->GetTransform()->Find("B")->GetSceneObject());
    StepSeconds(0.2f);
    EXPECT_EQ(line->GetPositionCount(), 0);
}

TEST(UVChainLightningMath, PerpendicularIsUnitAndOrthogonal) {
    const engine::Vec3 cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {-0.48f, 0.6f, 0.64f}, {0, 0, -1}};
    for (engine::Vec3 v : cases) {
        engine::Vec3 p = UVChainLightning::Perpendicular(v);
        EXPECT_NEAR(p.Length(), 1, 1e-5f);
        EXPECT_NEAR(engine::Vec3::Dot(p, v), 0, 1e-5f);
    }
    EXPECT_EQ(UVChainLightning::Perpendicular({}), (engine::Vec3{1, 0, 0}));
}

TEST(ExpressionPaths, FirstKnownPrefixAnywhereInTheName) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"Effect_BS_Roar", "PoolPrototype/Expression/Boss"},
        {"My.Effect_MR_Shift", "PoolPrototype/Expression/Morph"},
        {"Effect_BS_Effect_P_Both", "PoolPrototype/Expression/PlaceEffect"},  // the earlier row wins
        {"Effect_IV_x", "PoolPrototype/Expression/InstantEffect/Virus"},
        {"Custom", "PoolPrototype/Custom"},
    };
    ExpressionModule::otherPrefabPathDic["Custom"] = "PoolPrototype/Custom";
    for (const Case& c : cases) EXPECT_EQ(ExpressionModule::GetPrefabPath(c.name), c.path) << c.name;
    try {
        ExpressionModule::GetPrefabPath("Nothing");
        ADD_FAILURE() << "an unknown name must fail";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "[ExpressionManager] [Nothing] no path be specified");
    }
    ExpressionModule::otherPrefabPathDic.clear();
    EXPECT_FLOAT_EQ(ExpressionUtils::PointToAngle({0, 0}, {1, 1}), 45);
    EXPECT_FLOAT_EQ(ExpressionUtils::PointToAngle({0, 0}, {-1, 0}), 180);
}

}  // namespace
