// The settings dialog in the real game at 540 × 960: opened by the main screen's settings button,
// drawn offscreen, each control used through the pointer, its effect seen where the player
// would notice it (the gold's writing, the sound channels, the panel's size, the saved records).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "data/player/CounterInfo.h"
#include "battle/guide/GuideModule.h"
#include "OffscreenGame.h"
#include "battle/BattleSeams.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideMask.h"
#include "data/player/PlayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "res/SoundManager.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::UI::DialogManager;
using namespace e2e;

class SettingsShot : public OffscreenGame {
protected:
    void SetUp() override {
        StartGame();
        if (HasFatalFailure()) return;
        Seconds(5.0);
        engine::UISystem* ui = engine::UISystem::For(session->GetWorld());
        ASSERT_NE(ui, nullptr);
        ui->SetPointerSource(&pointer);
    }
    /// A press and release at the middle of the button, then time past the double-tap guard.
    void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const Box b = BoxOf(button->GetTransform());
        pointer.Click({(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f});
        Seconds(0.2);
    }
    engine::ManualPointerSource pointer;
};

TEST_F(SettingsShot, EveryControlFitsTheScreenAndActsWhereThePlayerLooks) {
    // The tutorial is seen with pictures and tests of its own; here its steps would take the clicks.
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr) << "the main screen is up after the loading";
    // So much gold earns the gold achievement, whose reward adds to it: let it land, then set it.
    PlayerData::userInfo().Gold = BigInt("1234567");
    PlayerData::userInfo().AddGold(BigInt(0));
    Seconds(0.5);
    PlayerData::userInfo().Gold = BigInt("1234567");
    PlayerData::userInfo().AddGold(BigInt(0));
    ASSERT_EQ(main->txtGold->GetText(), "1.2M");

    Click(main->btnSetting.Get());
    auto* settings = DialogManager::GetDialog<SettingsDialog>();
    ASSERT_NE(settings, nullptr) << "the settings button opens the settings";
    ASSERT_TRUE(DialogManager::IsDialogShowing<SettingsDialog>());
    {
        engine::Image image = Shot("settings");
        const Box panel = BoxOf(settings->content.Get());
        EXPECT_TRUE(Inside(panel, {0, 0, W, H})) << "the panel is whole on the screen";
        for (engine::Transform* t : {settings->txtUnits->GetTransform(), settings->txtScientific->GetTransform(),
                                     settings->txtDigits->GetTransform()}) {
            // A sample's letters stay inside its button's face (the text's own box is the face).
            const Box face = BoxOf(t);
            EXPECT_EQ(Marks(image, {face.x0 - 6, face.y0 + 20, face.x0 - 1, face.y1 - 20}), 0) << t->GetParent()->GetName();
        }
        // The chosen notation and the two others read on their pills, the closing word on its button.
        for (engine::UIText* t : {settings->txtUnitsSel.Get(), settings->txtScientific.Get(), settings->txtDigits.Get(),
                                  settings->btnDone->GetTransform()->Find("Txt")->GetSceneObject()->GetComponent<engine::UIText>()})
            ExpectReadable(image, t);
        engine::Button* controls[] = {settings->btnClose.Get(),      settings->btnDone.Get(),   settings->btnMusic.Get(),
                                      settings->btnSound.Get(),      settings->btnMotion.Get(), settings->btnUnits.Get(),
                                      settings->btnScientific.Get(), settings->btnDigits.Get(), settings->btnScaleDown.Get(),
                                      settings->btnScaleUp.Get(),    settings->btnSaveDown.Get(), settings->btnSaveUp.Get()};
        for (engine::Button* control : controls) {
            ASSERT_NE(control, nullptr);
            const Box b = BoxOf(control->GetTransform());
            EXPECT_TRUE(Inside(b, {0, 0, W, H})) << control->GetName() << " is on the screen";
            EXPECT_GE(std::min(b.Width(), b.y1 - b.y0), 40) << control->GetName() << " is big enough for a finger";
        }
        for (engine::Transform* row : {settings->btnMusic->GetTransform()->GetParent(), settings->btnUnits->GetTransform()->GetParent(),
                                       settings->btnSaveUp->GetTransform()->GetParent()}) {
            engine::Transform* label = row->Find("Label");
            ASSERT_NE(label, nullptr);
            EXPECT_GT(Marks(image, BoxOf(label)), 120) << row->GetName() << ": its label is written";
        }
        engine::Transform* keys = settings->content->Find("View/Rows/Keys");
        ASSERT_NE(keys, nullptr) << "the keys are listed";
        EXPECT_GT(Marks(image, BoxOf(keys)), 2000) << "the key lines are written";
        EXPECT_EQ(settings->txtScale->GetText(), "100%");
        EXPECT_EQ(settings->txtSave->GetText(), "3 s");
        EXPECT_EQ(settings->txtDigits->GetText(), "12,345");
    }

    // The switches silence their own channel; the music goes on underneath, silently.
    engine::AudioMixer& mixer = engine::AudioEngine::Get().GetMixer();
    ASSERT_NE(BaseFramework::SoundManager::Music(), nullptr) << "the music plays from the start";
    Click(settings->btnSound.Get());
    EXPECT_FALSE(PlayerData::settingInfo().isSoundOn());
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Effects), 0.0f);
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Music), 1.0f);
    EXPECT_FALSE(settings->onSound->GetSceneObject()->IsActiveSelf()) << "the switch shows off";
    Click(settings->btnMusic.Get());
    EXPECT_FALSE(PlayerData::settingInfo().isMusicOn());
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Music), 0.0f);
    EXPECT_NE(BaseFramework::SoundManager::Music(), nullptr);

    // The notation reaches the numbers already on the screen.
    Click(settings->btnDigits.Get());
    EXPECT_EQ(main->txtGold->GetText(), "1,234,567");
    // A long number comes down in size to stay in its box; back in the unit suffixes it has its
    // own size again.
    const int goldSize = main->txtGold->GetFontSize();
    PlayerData::userInfo().Gold = BigInt("1234567890123");
    PlayerData::userInfo().AddGold(BigInt(0));
    EXPECT_EQ(main->txtGold->GetText(), "1,234,567,890,123");
    EXPECT_LT(main->txtGold->GetFontSize(), goldSize);
    EXPECT_LE(main->txtGold->GetPreferredWidth(), main->txtGold->GetRect()->GetRect().width);
    Click(settings->btnUnits.Get());
    EXPECT_EQ(main->txtGold->GetText(), "1.2T");
    EXPECT_EQ(main->txtGold->GetFontSize(), goldSize);
    PlayerData::userInfo().Gold = BigInt("1234567");
    PlayerData::userInfo().AddGold(BigInt(0));
    Click(settings->btnScientific.Get());
    EXPECT_EQ(main->txtGold->GetText(), "1.23e6");

    Click(settings->btnMotion.Get());
    EXPECT_TRUE(ReducedMotion::On());
    {
        // The guide's finger points without bobbing.
        auto* guide = DialogManager::Open<GuideDialog>(3);
        ASSERT_NE(guide, nullptr);
        guide->FoucsOn(main->atkSpeed->GetTransform(), 2, true, 200);
        engine::UIRect* finger = guide->mask->finger.Get();
        ASSERT_NE(finger, nullptr);
        ASSERT_TRUE(finger->GetSceneObject()->IsActiveInHierarchy());
        const engine::Vec2 at = finger->GetAnchoredPosition();
        for (int i = 0; i < 6; ++i) {
            Seconds(0.1);
            EXPECT_EQ(finger->GetAnchoredPosition(), at) << "still at " << i;
        }
        guide->Close();
        Seconds(0.2);
    }

    // The largest scale grows the panel, which still fits; its plus button then rests.
    const int before = BoxOf(settings->content.Get()).Width();
    for (int i = 0; i < 6; ++i) Click(settings->btnScaleUp.Get());
    EXPECT_EQ(settings->txtScale->GetText(), "150%");
    EXPECT_FALSE(settings->btnScaleUp->IsInteractable());
    {
        Shot("settings_150");
        const Box panel = BoxOf(settings->content.Get());
        EXPECT_GT(panel.Width(), before) << "a larger scale draws a larger panel";
        EXPECT_TRUE(Inside(panel, {0, 0, W, H})) << "and keeps it on the screen";
        EXPECT_TRUE(Inside(BoxOf(settings->content->Find("TitleBar")), {0, 0, W, H})) << "its title too";
    }
    Click(settings->btnSaveUp.Get());
    EXPECT_FLOAT_EQ(PlayerData::optionsInfo().autosaveSeconds(), 5.0f);

    // Done closes the dialog and writes the records: they read back as set.
    Click(settings->btnDone.Get());
    Seconds(0.2);
    EXPECT_FALSE(DialogManager::IsDialogShowing<SettingsDialog>());
    const auto switches = PlayerDataInfo::DoLoad<SettingInfo>(PlayerData::settingInfo().PrefsKey());
    EXPECT_FALSE(switches->isMusicOn());
    EXPECT_FALSE(switches->isSoundOn());
    const auto comfort = PlayerDataInfo::DoLoad<OptionsInfo>(PlayerData::optionsInfo().PrefsKey());
    EXPECT_EQ(comfort->notation(), OptionsInfo::Notation::Scientific);
    EXPECT_TRUE(comfort->reducedMotion());
    EXPECT_EQ(comfort->uiScalePercent(), 150);
    EXPECT_FLOAT_EQ(comfort->autosaveSeconds(), 5.0f);

    // The other dialogs open at the scale too, as large as the screen allows.
    BattleSeams::OpenSettleDialog();
    Seconds(0.5);
    auto* settle = DialogManager::GetDialog<SettleDialog>();
    ASSERT_NE(settle, nullptr);
    Shot("settlement_150");
    const Box panel = BoxOf(settle->content.Get());
    EXPECT_GT(panel.Width(), static_cast<int>(settle->content->GetSizeDelta().x * engine::Screen::Width() / 750.0f) + 20)
        << "the settlement is drawn larger than at 100 %";
    EXPECT_TRUE(Inside(panel, {0, 0, W, H})) << "and whole on the screen";
}

}  // namespace
