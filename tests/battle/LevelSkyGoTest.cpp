// A level scene's sky goes to the main camera and to the sun that lights the frame when the
// scene becomes active, and hiding the scene takes nothing back.
#include <gtest/gtest.h>

#include "battle/LevelSkyGo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace {

TEST(LevelSkyGoTest, ActivationGivesTheCameraItsSkyAndTheLightingSunItsColourAndDirection) {
    LevelSkyGo::Register(engine::ComponentRegistry::Global());
    engine::World world;
    engine::SceneObject* eye = world.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    // The renderer lights the frame with the first enabled light: a switched-off one is passed by.
    auto* off = world.CreateObject("Lamp")->AddComponent<engine::Light>();
    off->SetEnabled(false);
    auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
    const engine::Color lampColor = off->color;

    engine::SceneObject* scene = world.CreateObject("Lv7");
    scene->SetActive(false);
    auto* sky = scene->AddComponent<LevelSkyGo>();
    sky->skyTop = engine::Color::Hex(0x3b3f7a);
    sky->skyHorizon = engine::Color::Hex(0xf7a27a);
    sky->skyBottom = engine::Color::Hex(0xf7a27a);
    sky->horizonHeight = 0.6f;
    sky->fogStart = 50;
    sky->fogEnd = 96;
    sky->sunColor = engine::Color::Hex(0xffb27a);
    sky->sunRotation = {30, -70, 0};

    scene->SetActive(true);
    EXPECT_EQ(camera->skyTop, sky->skyTop);
    EXPECT_EQ(camera->skyHorizon, sky->skyHorizon);
    EXPECT_EQ(camera->skyBottom, sky->skyBottom);
    EXPECT_FLOAT_EQ(camera->horizonHeight, 0.6f);
    EXPECT_FLOAT_EQ(camera->fogStart, 50);
    EXPECT_FLOAT_EQ(camera->fogEnd, 96);
    EXPECT_EQ(sun->color, sky->sunColor);
    const engine::Vec3 along = engine::Quat::Euler(30, -70, 0) * engine::Vec3::Forward();
    EXPECT_NEAR(engine::Vec3::Distance(sun->GetTransform()->Forward(), along), 0.0f, 1e-4f);
    EXPECT_EQ(off->color, lampColor);

    // Hidden, it leaves the look as it is (the next scene shown brings its own).
    camera->skyTop = engine::Color::Hex(0x102030);
    scene->SetActive(false);
    EXPECT_EQ(camera->skyTop, engine::Color::Hex(0x102030));
}

}  // namespace
