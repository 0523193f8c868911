// Each level scene brings its map's sky: delivering a location gives the battle camera of the
// first scene that map's sky and haze and the sun that map's colour and direction, on the
// generated content.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "battle/BattleModule.h"
#include "battle/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/FreshGame.h"
#include "tools/levels/Kit.h"

using GameLogic::Battle::BattleModule;

namespace {

constexpr int LOCATIONS_PER_MAP = 12;

std::string HexOf(engine::Color c) {
    auto channel = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

int FirstLocationOfMap(int mapID) { return (mapID - 1) * LOCATIONS_PER_MAP; }

// A fresh game on the shipped content with the first scene's camera and sun; nothing delivered.
class LevelSky : public ::testing::Test {
protected:
    void SetUp() override {
        world = StartFreshGame();
        engine::SceneObject* first = world->GetResources().LoadPrototype("Scenes/Main");
        ASSERT_TRUE(first);
        for (const char* name : {"Main Camera", "Sun"}) {
            engine::Transform* part = first->GetTransform()->Find(name);
            ASSERT_TRUE(part) << name;
            world->Instantiate(*part->GetSceneObject());
        }
        battle = BattleModule::instance();
        camera = engine::Camera::Main();
        sun = world->FindObjectOfType<engine::Light>();
        ASSERT_TRUE(camera && sun);
    }
    void TearDown() override { EndFreshGame(); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 50); ++i) world->Step(0.02);
    }
    void ExpectSkyOfMap(int mapID) const {
        SCOPED_TRACE("map " + std::to_string(mapID));
        const levels::Palette& pal = levels::PaletteOfMap(mapID);
        EXPECT_EQ(HexOf(camera->skyTop), levels::Hex(pal.skyTop));
        EXPECT_EQ(HexOf(camera->skyHorizon), levels::Hex(pal.skyHorizon)) << "the horizon is also the haze's colour";
        EXPECT_EQ(HexOf(camera->skyBottom), levels::Hex(pal.skyBottom));
        EXPECT_FLOAT_EQ(camera->fogStart, pal.fogStart);
        EXPECT_FLOAT_EQ(camera->fogEnd, pal.fogEnd);
        EXPECT_EQ(HexOf(sun->color), levels::Hex(pal.sun));
        const engine::Vec3 along = sun->GetTransform()->Forward();
        const engine::Vec3 expected = engine::Quat::Euler(pal.sunRotation.x, pal.sunRotation.y, pal.sunRotation.z) * engine::Vec3::Forward();
        EXPECT_NEAR(engine::Vec3::Distance(along, expected), 0.0f, 1e-4f) << "the sun shines the map's way";
    }
    std::unique_ptr<engine::World> world;
    BattleModule* battle = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
};

TEST_F(LevelSky, EachDeliveredLocationShowsItsMapsSkyHazeAndSun) {
    for (int mapID : {1, 5, 2, 6, 1}) {
        battle->Deliver(FirstLocationOfMap(mapID));
        ExpectSkyOfMap(mapID);
        Seconds(1.5f);  // the previous scene is hidden, then unloaded
        ExpectSkyOfMap(mapID);
    }
}

// Three scenes within a second: the second scene change replaces the first one's unload timer,
// so the first scene stays loaded and hidden. Delivered again it is shown once more while the
// third is still active, and the sky is the one of the scene shown last.
TEST_F(LevelSky, TheSceneShownLastWinsOverAnotherStillActive) {
    battle->Deliver(FirstLocationOfMap(5));
    battle->Deliver(FirstLocationOfMap(1));
    battle->Deliver(FirstLocationOfMap(6));
    ExpectSkyOfMap(6);
    Seconds(1.5f);
    ASSERT_TRUE(SceneManager::loadedScenes.count(FirstLocationOfMap(5))) << "the hidden scene stays loaded";
    battle->Deliver(FirstLocationOfMap(5));
    ExpectSkyOfMap(5);
    Seconds(0.5f);
    ExpectSkyOfMap(5);
}

}  // namespace
