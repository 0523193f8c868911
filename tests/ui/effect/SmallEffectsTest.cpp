// The scrolling texture, the random spin on appearance, the two-look button and the colour setters.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "ui/UIExtrasFixture.h"
#include "ui/effect/ScrollUV.h"
#include "ui/effect/TwoStatusButton.h"
#include "ui/ext/GraphicExtension.h"

namespace {

// Checks four small visual helpers that share only the fixture's world: a scrolling texture, a
// random turn, a button with two looks and the colour setters. The first three are components
// driven by stepping the world, by switching their object off and on, or by clicks. The setters
// are plain functions called directly on an image and on null.
class SmallEffects : public uiextras::UIExtrasFixture {};

TEST_F(SmallEffects, ScrollUVSlidesItsOwnMaterialAndWrapsAtOne) {
    auto shared = std::make_shared<engine::Material>();
    engine::SceneObject* o = world->CreateObject("Belt");
    // The object stays inactive until the material and speed are set, so that the scroller starts
    // with both in place.
    o->SetActive(false);
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->material = shared;
    auto* scroll = o->AddComponent<ScrollUV>();
    scroll->speed = 1;
    o->SetActive(true);
    // Frames of a quarter second at one texture length per second.
    const float want[] = {0.25f, 0.5f, 0.75f, 0, 0.25f};
    // Quarters are exact in floats, so the fourth step reaches exactly 1 and wraps to 0.
    for (float offset : want) {
        world->Step(0.25f);
        EXPECT_FLOAT_EQ(scroll->offset, offset);
        // In this vector x and y are the texture's scale and z and w its offset, so only the
        // vertical offset moves.
        engine::Vec4 st = scroll->GetMaterial()->GetVector("_MainTex_ST");
        EXPECT_EQ(st.x, 1);
        EXPECT_EQ(st.y, 1);
        EXPECT_EQ(st.z, 0);
        EXPECT_FLOAT_EQ(st.w, offset);
    }
    EXPECT_NE(scroll->GetMaterial(), shared.get()) << "its own copy";
    // The nines are the fallback for a property that was never set. Getting one back proves that
    // nothing wrote to the shared material.
    EXPECT_EQ(shared->GetVector("_MainTex_ST", {9, 9, 9, 9}).x, 9) << "the shared material is left alone";
}

TEST_F(SmallEffects, EffectRotateSpinsAboutZOnEachActivation) {
    engine::SceneObject* o = world->CreateObject("Spark");
    o->AddComponent<EffectRotate>();
    std::set<float> angles;
    for (int i = 0; i < 6; ++i) {
        Step();
        // Turning the x axis makes the rotation readable: z must stay 0, and atan2 of y and x
        // gives the angle.
        engine::Vec3 x = o->GetTransform()->GetLocalRotation() * engine::Vec3{1, 0, 0};
        EXPECT_NEAR(x.z, 0, 1e-5f) << "a turn about z only";
        angles.insert(std::atan2(x.y, x.x));
        Step();
        engine::Vec3 still = o->GetTransform()->GetLocalRotation() * engine::Vec3{1, 0, 0};
        EXPECT_LT((still - x).Length(), 1e-6f) << "only activation turns it";
        // Switching off and on causes the next round's turn.
        o->SetActive(false);
        o->SetActive(true);
    }
    // Five distinct values out of six tolerate one chance repeat.
    EXPECT_GE(angles.size(), 5u) << "a fresh random angle each time";
}

TEST_F(SmallEffects, TwoStatusButtonFlipsItsLookOnEachClick) {
    engine::SceneObject* root = MakeScreen(R"([{"name": "Toggle", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
        "components": [{"type": "UIImage"}, {"type": "Button"}]}])");
    engine::SceneObject* o = root->GetTransform()->Find("Toggle")->GetSceneObject();
    auto on = std::make_shared<engine::Sprite>(), off = std::make_shared<engine::Sprite>();
    auto* image = o->GetComponent<engine::UIImage>();
    // The image's sprite is set before the component is added and serves as the active look; only
    // the inactive one is given separately. The second click has to bring it back.
    image->SetSprite(on);
    auto* toggle = o->AddComponent<BaseFramework::UI::TwoStatusButton>();
    toggle->inactiveSprite = off;
    int clicks = 0;
    o->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // The button starts active, so the first click turns it inactive.
    const bool wantActive[] = {false, true, false};
    for (bool active : wantActive) {
        pointer.Click({375, 667});
        Step(2);
        EXPECT_EQ(toggle->isActive, active);
        EXPECT_EQ(image->GetSprite(), active ? on : off);
    }
    EXPECT_EQ(clicks, 3) << "other listeners still run";
}

TEST_F(SmallEffects, EachColourSetterReplacesOnlyItsChannel) {
    struct Case {
        const char* what;
        engine::Graphic* (*set)(engine::Graphic*, float);
        engine::Color want;
    } cases[] = {
        {"alpha", GraphicExtension::ColorAlpha, {0.1f, 0.2f, 0.3f, 0.9f}},
        {"red", GraphicExtension::ColorRed, {0.9f, 0.2f, 0.3f, 0.4f}},
        {"green", GraphicExtension::ColorGreen, {0.1f, 0.9f, 0.3f, 0.4f}},
        {"blue", GraphicExtension::ColorBlue, {0.1f, 0.2f, 0.9f, 0.4f}},
    };
    engine::SceneObject* o = world->CreateObject("G");
    auto* image = o->AddComponent<engine::UIImage>();
    for (const Case& c : cases) {
        // Reset for each case, so that a channel changed by the previous setter cannot hide a
        // fault in this one.
        image->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
        EXPECT_EQ(c.set(image, 0.9f), image) << c.what;
        engine::Color got = image->GetColor();
        // Exact comparison works because the values are only copied, never calculated.
        EXPECT_TRUE(got.r == c.want.r && got.g == c.want.g && got.b == c.want.b && got.a == c.want.a) << c.what;
        EXPECT_EQ(c.set(nullptr, 0.9f), nullptr) << c.what << ": an absent graphic is left alone";
    }
    // Unlike the single channel setters, this replaces all four channels, alpha included.
    EXPECT_EQ(GraphicExtension::Color(image, {1, 0.5f, 0.25f, 0.125f}), image);
    engine::Color got = image->GetColor();
    EXPECT_TRUE(got.r == 1 && got.g == 0.5f && got.b == 0.25f && got.a == 0.125f);
    EXPECT_EQ(GraphicExtension::Color(nullptr, {}), nullptr);
}

}  // namespace
