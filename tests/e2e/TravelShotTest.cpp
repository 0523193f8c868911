// The map page and the ending as a player sees them at 540 × 960: a map current, one open with
// its travel button, one locked; the battle after travel; the ending's dialog with the run's
// figures. Each picture is written to build/shots/ and checked by the regions a person reads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OffscreenGame.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/guide/GuideModule.h"
#include "battle/travel/TravelModule.h"
#include "data/player/PlayerData.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/EndingDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"

namespace {

using BaseFramework::UI::DialogManager;
using namespace e2e;

class TravelShots : public OffscreenGame {
protected:
    void SetUp() override { StartGame(); }
    engine::ManualPointerSource pointer;  // outlives the session's last steps in TearDown
};

TEST_F(TravelShots, TheMapPageCurrentOpenAndLockedTheTravelAndTheEndingAt540x960) {
    PlayerData::counterInfo().guideStep = GuideModule::ALL_STEPS;
    Seconds(5.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr);
    engine::UISystem::For(session->GetWorld())->SetPointerSource(&pointer);
    auto* menu = main->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>();
    auto* map = main->GetTransform()->Find("PageView/Pages/Page3")->GetSceneObject()->GetComponent<MapPage>();
    ASSERT_NE(map, nullptr);

    // --- map 1 cleared: the page opens on map 2, open, with its travel button; map 3 locked ---
    PlayerData::mapsInfo().Clear(1);
    pointer.Click(CentreOf(menu->tbs[3]->GetTransform()));
    Seconds(1.0);
    ASSERT_GE(map->Chips().size(), 3u);
    EXPECT_EQ(map->ViewedMap(), 2) << "a map just opened is shown";
    {
        engine::Image image = Shot("map_page_open");
        ASSERT_TRUE(map->btnTravel->GetSceneObject()->IsActiveInHierarchy());
        EXPECT_TRUE(Inside(BoxOf(map->btnTravel->GetTransform()), {0, 0, W, H}));
        EXPECT_GT(Marks(image, BoxOf(map->txtTravel->GetTransform())), 40) << "the travel button is written on";
        ExpectReadable(image, map->txtTravel.Get());
        ExpectReadable(image, map->txtTitle.Get());
        EXPECT_FALSE(Inside(BoxOf(map->txtTitle->GetTransform()), BoxOf(map->btnTravel->GetTransform())));
        for (const auto& chip : map->Chips()) EXPECT_GT(Marks(image, BoxOf(chip->GetTransform())), 20) << "each map is named";
        EXPECT_EQ(map->txtTitle->GetText(), "Map 2  ·  open");
    }
    // The locked map: its locations ahead, no travel.
    pointer.Click(CentreOf(map->Chips()[2]->GetTransform()));
    Seconds(0.5);
    EXPECT_EQ(map->ViewedMap(), 3);
    EXPECT_FALSE(map->btnTravel->GetSceneObject()->IsActiveInHierarchy());
    Shot("map_page_locked");
    EXPECT_EQ(map->txtTitle->GetText(), "Map 3  ·  locked");

    // --- travel: the chip of map 2, its button; the battle of map 2's first location ---
    pointer.Click(CentreOf(map->Chips()[1]->GetTransform()));
    Seconds(0.5);
    pointer.Click(CentreOf(map->btnTravel->GetTransform()));
    Seconds(0.5);
    const std::int32_t first2 = TravelModule::FirstLocation(*GameLogic::Battle::BattleModule::instance()->mapBeanList, 2);
    EXPECT_EQ(PlayerData::counterInfo().locationID, first2);
    EXPECT_EQ(map->ViewedMap(), 2);
    EXPECT_FALSE(map->btnTravel->GetSceneObject()->IsActiveInHierarchy()) << "no travel to the map under attack";
    Shot("map_page_current");
    EXPECT_EQ(map->txtTitle->GetText(), "Map 2  ·  Location 1 of 12");
    pointer.Click(CentreOf(menu->tbs[2]->GetTransform()));
    Seconds(3.0);
    {
        // The upgrade cards read over map 2's own ground as well as over the first map's.
        engine::Image image = Shot("travel_map2_battle");
        for (AtkBtn* btn : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()})
            for (const char* label : {"TxtTitle", "TxtLevel", "Price/TxtCosume"})
                ExpectReadable(image, btn->btn->GetTransform()->Find(label)->GetSceneObject()->GetComponent<engine::UIText>());
    }

    // --- the ending, with the run's figures ---
    PlayerData::statsInfo().buildingsFlattened = 71;
    PlayerData::statsInfo().playSeconds = 5 * 3600 + 17 * 60;
    PlayerData::statsInfo().goldEarned = BigInt("123456789012345");
    BattleSeams::ShowEnding();
    Seconds(0.5);
    auto* ending = DialogManager::GetDialog<EndingDialog>();
    ASSERT_NE(ending, nullptr);
    {
        engine::Image image = Shot("ending");
        EXPECT_EQ(ending->txtBuildings->GetText(), "71");
        for (engine::UIText* t : {ending->txtTime.Get(), ending->txtBuildings.Get(), ending->txtGold.Get()}) {
            EXPECT_TRUE(Inside(BoxOf(t->GetTransform()), {0, 0, W, H}));
            EXPECT_GT(Marks(image, BoxOf(t->GetTransform())), 20) << "each figure is written";
        }
    }
    pointer.Click(CentreOf(ending->btnPlayOn->GetTransform()));
    Seconds(0.5);
    EXPECT_EQ(DialogManager::GetDialog<EndingDialog>(), nullptr) << "play on closes it";
}

// Each of the six maps' battle after travel, at its first location: each picture is written to
// build/shots/map<N>_battle.png, and the ground in front of the building (the lower middle of the
// battle, above the cards) is each map's own colour, told apart from every other map's.
TEST_F(TravelShots, EachMapsBattleShowsItsOwnGroundAt540x960) {
    PlayerData::counterInfo().guideStep = GuideModule::ALL_STEPS;
    Seconds(3.0);
    auto* battle = GameLogic::Battle::BattleModule::instance();
    std::vector<engine::Color> grounds;
    for (std::int32_t map = 1; map <= 6; ++map) {
        SCOPED_TRACE(map);
        if (map > 1) {
            PlayerData::mapsInfo().Clear(map - 1);
            ASSERT_TRUE(battle->TravelToMap(map));
        }
        Seconds(3.0);
        const engine::Image image = Shot("map" + std::to_string(map) + "_battle");
        // A strip of ground beside the path, in front of the building.
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 360; y < 400; ++y)
            for (int x = 20; x < 120; ++x, ++n) {
                const engine::Color c = At(image, x, y);
                r += c.r, g += c.g, b += c.b;
            }
        grounds.push_back({static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1});
    }
    for (size_t i = 0; i < grounds.size(); ++i)
        for (size_t j = i + 1; j < grounds.size(); ++j) {
            const float d = std::fabs(grounds[i].r - grounds[j].r) + std::fabs(grounds[i].g - grounds[j].g) +
                            std::fabs(grounds[i].b - grounds[j].b);
            EXPECT_GT(d, 0.08f) << "maps " << i + 1 << " and " << j + 1 << " look alike";
        }
}

}  // namespace
