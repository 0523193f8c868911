#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/KeyboardShortcuts.h"

#include "app/GameWorld.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"

// The game world plays animators: the system runs in it and prototypes may name "Animator".
TEST(GameWorld, RunsAnimatorsAndRegistersTheAnimatorOnce) {
    auto world = BuildGameWorld();
    EXPECT_NE(world->Get<engine::AnimationSystem>(), nullptr);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    EXPECT_NE(registry.Find("Animator"), nullptr);
    engine::RegisterAnimationComponents(registry);  // the group call is idempotent
    EXPECT_THROW(engine::Animator::Register(registry), std::logic_error);
}

namespace {

// Screenshots are named by the moment they are taken and never replace one another.
TEST(ScreenshotPath, NamesTheMomentAndNeverReplacesAnEarlierPicture) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "shot_names";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::tm moment{};
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 3;
    moment.tm_isdst = -1;
    const std::time_t now = std::mktime(&moment);
    const fs::path first = KeyboardShortcuts::ScreenshotPath(folder, now);
    EXPECT_EQ(first, folder / "screenshot-20260307-090503.png");
    std::ofstream(first) << "taken";
    const fs::path second = KeyboardShortcuts::ScreenshotPath(folder, now);
    EXPECT_EQ(second, folder / "screenshot-20260307-090503-2.png");
    std::ofstream(second) << "taken";
    EXPECT_EQ(KeyboardShortcuts::ScreenshotPath(folder, now), folder / "screenshot-20260307-090503-3.png");
    fs::remove_all(folder);
}

}  // namespace
