// The battle as it is seen at 540 × 960: at every location of every map the building, the
// catapult slots and so the throws between them stand in the room between the upgrade page and
// the collection bar, not behind the cards, and the cards' words read over every map's ground;
// and a fall is watched to its end before the settlement covers it.
#include <gtest/gtest.h>

#include <string>

#include "OffscreenGame.h"
#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CameraController.h"
#include "battle/SceneData.h"
#include "battle/SceneManager.h"
#include "battle/guide/GuideModule.h"
#include "data/player/CounterInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MapPage.h"
#include "ui/main/MainDialog.h"

namespace {

using BaseFramework::UI::DialogManager;
using namespace e2e;

// Both tests run on the game that StartGame() opens at its default size. They divide pixel rows by
// H, so H has to be that window's height.
class BattleFrame : public OffscreenGame {
protected:
    void SetUp() override { StartGame(); }
};

TEST_F(BattleFrame, EveryLocationShowsItsBuildingAndCatapultsAboveTheCards) {
    // With every tutorial step marked done, no step covers the cards or holds up the battle while
    // it is measured.
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    Seconds(5.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr);
    const auto* table = GameLogic::Battle::BattleModule::instance()->mapBeanList;
    ASSERT_NE(table, nullptr);
    // Rows count upward here, as viewport y does: y1 is the card's upper edge and y0 the hint's
    // lower edge. In a window 960 high, a card ending at row 240 gives low = 0.25.
    const float low = static_cast<float>(BoxOf(main->atkSpeed->GetTransform()).y1) / H;
    const float high = static_cast<float>(BoxOf(main->txtBombHint->GetTransform()).y0) / H;
    // This also keeps the fill check below meaningful, since a room of no height would be filled
    // by anything.
    ASSERT_GT(high - low, 0.3f) << "room for the battle";
    int maps = 0, previousMap = -1;
    for (const MapBean& bean : *table) {
        SCOPED_TRACE("location " + std::to_string(bean.ID) + " of map " + std::to_string(bean.MapID));
        // The player's record moves together with the delivered location, so both name the same
        // place while the game runs on.
        CounterInfo::instance().locationID = bean.ID;
        GameLogic::Battle::BattleModule::instance()->Deliver(bean.ID);
        Seconds(0.1);
        // Proves the switch has happened; otherwise the points below could still belong to the
        // previous location.
        ASSERT_EQ(SceneManager::locationSceneData->locationID, bean.ID);
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const std::vector<engine::Vec3> points = CameraController::BattlePoints();
        ASSERT_FALSE(points.empty());
        // Each extreme starts at the opposite edge, so points inside the viewport pull it inward.
        // A point outside still shows: y = -0.1 makes bottom -0.1.
        float top = 0, bottom = 1, left = 1, right = 0;
        for (const engine::Vec3& p : points) {
            const engine::Vec3 v = camera->WorldToViewportPoint(p);
            top = std::max(top, v.y), bottom = std::min(bottom, v.y);
            left = std::min(left, v.x), right = std::max(right, v.x);
        }
        // The slack of 0.005 is a share of the window's height, 4.8 pixels of 960.
        EXPECT_GE(bottom, low - 0.005f) << "the catapults stand above the cards";
        EXPECT_LE(top, high + 0.005f) << "the building's top stays below the bar";
        EXPECT_GE(left, 0.0f);
        EXPECT_LE(right, 1.0f);
        // One direction is enough, because a wide battle reaches the side margins before it fills
        // the height. For a room of 0.5 the height must exceed 0.45.
        EXPECT_TRUE(top - bottom > 0.9f * (high - low) || right - left > 0.9f * (1 - 2 * CameraController::SIDE_MARGIN))
            << "the battle fills its room, in height or in width: " << top - bottom << " of " << high - low << ", "
            << right - left << " wide";
        // Counts changes of MapID, so the table has to list each map's locations in one run; a map
        // split in two would be counted twice.
        if (bean.MapID != previousMap) {
            // One picture per map, its first location: the cards' words read over each map's ground.
            previousMap = bean.MapID;
            ++maps;
            const engine::Image image = Shot("frame_map" + std::to_string(bean.MapID));
            for (AtkBtn* btn : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()})
                for (const char* label : {"TxtTitle", "TxtLevel", "Price/TxtCosume"})
                    ExpectReadable(image, btn->btn->GetTransform()->Find(label)->GetSceneObject()->GetComponent<engine::UIText>());
        }
    }
    EXPECT_EQ(maps, 6);
}

TEST_F(BattleFrame, TheSettlementWaitsForTheLastFragmentsToLand) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    Seconds(5.0);
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    ASSERT_NE(building, nullptr);
    // Brings the whole building down at once, so the fall starts at a known moment.
    building->WapeOutAllPart();
    Seconds(1.1);
    auto* settle = DialogManager::GetDialog<SettleDialog>();
    ASSERT_NE(settle, nullptr) << "the settlement opens a second after the fall";
    // Without fragments still in the air, the closed entrance checked next would prove nothing.
    ASSERT_GT(building->FallingFragmentCount(), 0) << "a whole building takes more than a second to come down";
    EXPECT_FALSE(settle->Entered());
    EXPECT_FALSE(settle->content->GetSceneObject()->IsActiveSelf()) << "its panel and buttons wait unseen";
    Shot("settlement_waits_for_the_fall");
    double waited = 0;
    // Steps one frame at a time, so the checks after the loop see the entrance within a frame of
    // its happening. The limit turns an entrance that never comes into a failure instead of an
    // endless loop.
    while (!settle->Entered() && waited < SettleDialog::MAX_ENTRANCE_WAIT + 0.5) {
        Seconds(DT);
        waited += DT;
    }
    ASSERT_TRUE(settle->Entered());
    // Tells an entrance after the last landing from one that merely ran out of waiting time.
    EXPECT_EQ(building->FallingFragmentCount(), 0) << "every fragment has landed and paid";
    EXPECT_TRUE(settle->content->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(settle->btnNext->GetSceneObject()->IsActiveSelf()) << "the next button's delay runs from the entrance";
    Seconds(SettleDialog::NEXT_DELAY + 0.2);
    EXPECT_TRUE(settle->btnNext->GetSceneObject()->IsActiveSelf());
    Shot("settlement_after_the_fall");
}

// The small window keeps the portrait layout at a smaller scale: the battle still stands between
// the cards and the bar, and the map page's two rows of tiles inside its panel's frame.
class SmallWindowShots : public OffscreenGame {
protected:
    void SetUp() override { StartGame(400, 600); }
};

TEST_F(SmallWindowShots, TheBattleAndTheMapPageFitAt400x600) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    Seconds(5.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr);
    // H belongs to the other fixture's window. Row 150 is 0.25 of this one's 600, and dividing by
    // another height would shift both limits.
    constexpr float HEIGHT = 600;
    const float low = static_cast<float>(BoxOf(main->atkSpeed->GetTransform()).y1) / HEIGHT;
    const float high = static_cast<float>(BoxOf(main->txtBombHint->GetTransform()).y0) / HEIGHT;
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const engine::Vec3& p : CameraController::BattlePoints()) {
        const engine::Vec3 v = camera->WorldToViewportPoint(p);
        EXPECT_GE(v.y, low - 0.005f);
        EXPECT_LE(v.y, high + 0.005f);
    }
    Shot("small_battle");

    // The UI system is given this local's address, so the source has to be taken back before the
    // test body ends.
    engine::ManualPointerSource pointer;
    engine::UISystem::For(session->GetWorld())->SetPointerSource(&pointer);
    auto* menu = main->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>();
    const Box tab = BoxOf(menu->tbs[3]->GetTransform());
    // Clicks the tab's middle, in the same upward pixel rows that BoxOf returns.
    pointer.Click({(tab.x0 + tab.x1) * 0.5f, (tab.y0 + tab.y1) * 0.5f});
    Seconds(1.0);
    ASSERT_NE(main->mapPage.Get(), nullptr);
    Shot("small_map_page");
    const Box panel = BoxOf(main->mapPage->txtTitle->GetTransform()->GetParent());
    // The frame's width in pixels: 14 of the panel's 700 canvas units.
    const int frame = (panel.x1 - panel.x0) * 14 / 700;
    // A fixed count keeps the loop below from passing on an empty page.
    ASSERT_EQ(main->mapPage->Tiles().size(), 12u);
    for (const auto& tile : main->mapPage->Tiles())
        EXPECT_TRUE(Inside(BoxOf(tile.Get()), {panel.x0 + frame, panel.y0 + frame, panel.x1 - frame, panel.y1 - frame}))
            << "a tile stands clear of the panel's frame";
    // The session belongs to the fixture and outlives the pointer, so it must not keep the
    // address.
    engine::UISystem::For(session->GetWorld())->SetPointerSource(nullptr);
}

}  // namespace
