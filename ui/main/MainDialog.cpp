#include "ui/main/MainDialog.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CameraController.h"
#include "battle/CatapultModule.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/achieve/AutomationModule.h"
#include "battle/guide/GuideModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/log/Log.h"
#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "data/player/AutomationInfo.h"
#include "data/player/CounterInfo.h"
#include "data/player/UserInfo.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/ext/NumberText.h"
#include "ui/ext/UtilHelper.h"
#include "ui/input/ButtonLongPress.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BetterSlider.h"
#include "ui/main/MapPage.h"
#include "ui/main/StatsPage.h"
#include "ui/tip/NumberTip.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;

namespace {
constexpr const char* TAG = "MainDialog";

// One level handler over its ladder: the last row is never bought, so its level shows the top.
// A purchase spends the gold ("GOLD_CHANGED", which checks the buttons against the price just
// paid) before its level event reaches this handler, so the button is checked here once more
// against the new price and the gold that is left: otherwise it would stay usable for a price
// the gold no longer pays until the next gold change.
template <typename Bean>
void ShowLevel(AtkBtn* button, std::int32_t lv, const std::vector<Bean>* beans) {
    if (!button || !beans) return;
    const auto n = static_cast<std::int32_t>(beans->size());
    if (lv + 1 == n) {
        button->SetIsMaxLv();
        button->UpdateText("Lv.Max", "∞");
        // The top has no price: nothing to tell about "∞".
        if (button->txtCosume)
            if (auto* tip = button->txtCosume->GetSceneObject()->GetComponent<NumberTip>()) tip->SetEnabled(false);
    } else if (lv < 0 || lv >= n) {
        BaseFramework::Log::E(TAG, "level {0} is outside its table of {1} rows", lv, n);
        return;
    } else {
        button->SetPrice(BigInt((*beans)[static_cast<size_t>(lv)].Price));
        // The tip writes the price (fitted to its box) as it takes the value: the level is the rest.
        if (button->txtLevel) button->txtLevel->SetText("Lv." + std::to_string(lv + 1));
        NumberTip::Show(button->txtCosume.Get(), button->price, button->priceFontSize);
    }
    button->OnGold_Changed(UserInfo::instance().Gold);
}

// A click the tutorial may be pointing at: the purchase first (with its moment on the card),
// then the guide moves on.
void Buy(AtkBtn* card, bool (GameLogic::Battle::BattleModule::*levelUp)()) {
    if ((GameLogic::Battle::BattleModule::instance()->*levelUp)() && card) card->PlayBought();
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
}

// What the next catapult adds to the damage: every catapult throws the same stone, so the
// damage grows by the ratio of the counts. Empty at the top of the ladder.
std::string NextCatapultText(std::int32_t lv, const std::vector<AtkNumBean>* beans) {
    if (!beans || lv < 0 || static_cast<size_t>(lv) + 1 >= beans->size()) return {};
    const double now = (*beans)[static_cast<size_t>(lv)].NumVal, next = (*beans)[static_cast<size_t>(lv) + 1].NumVal;
    if (!(now > 0) || !(next > now)) return {};
    const long percent = std::lround((next / now - 1) * 100);
    return BaseFramework::Format(LocalizationManager::Instance().Get(MainDialog::NEXT_CATAPULT_TEXT), std::to_string(percent));
}

// The upgrade page is the one on screen (the pages beside it are scrolled off).
bool OnScreen(const engine::Transform* t) {
    const engine::Vec3 p = t->GetPosition();
    // Only x is tested, as the pages lie side by side: at a width of 1080 a button at 540 passes
    // and one at 1620 does not.
    return p.x >= 0 && p.x <= static_cast<float>(engine::Screen::Width());
}
}  // namespace

void MainDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<MainDialog>("MainDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtGold", &MainDialog::txtGold)
        .Field("btnSetting", &MainDialog::btnSetting)
        .Field("btnRemoveAD", &MainDialog::btnRemoveAD)
        .Field("sld", &MainDialog::sld)
        .Field("btnBomb", &MainDialog::btnBomb)
        .Field("txtBombHint", &MainDialog::txtBombHint)
        .Field("atkPower", &MainDialog::atkPower)
        .Field("atkSpeed", &MainDialog::atkSpeed)
        .Field("atkNum", &MainDialog::atkNum)
        .Field("mapPage", &MainDialog::mapPage)
        .Field("achievementPage", &MainDialog::achievementPage)
        .Field("statsPage", &MainDialog::statsPage);
}

void MainDialog::OnStart() {
    if (txtGold) goldFontSize = txtGold->GetFontSize();
    engine::Ref<MainDialog> self(this);
    auto bind = [&](engine::Button* button, void (MainDialog::*handler)()) {
        if (!button) return;
        ButtonExtension::AddClick(button, [self, handler] {
            if (MainDialog* d = self.Get()) (d->*handler)();
        });
    };
    bind(btnSetting.Get(), &MainDialog::OnBtnSetting_Clicked);
    bind(btnRemoveAD.Get(), &MainDialog::OnBtnRemoveAD_Clicked);
    bind(btnBomb.Get(), &MainDialog::OnBtnBomb_Clicked);
    // An upgrade buys once per tap, and again at each tick of its long press while held; the
    // click that ends a hold is its release, not one more purchase.
    auto bindUpgrade = [&](AtkBtn* card, void (MainDialog::*handler)()) {
        engine::Button* button = card ? card->btn.Get() : nullptr;
        if (!button) return;
        auto* hold = button->GetSceneObject()->GetComponent<ButtonLongPress>();
        engine::Ref<ButtonLongPress> holdRef(hold);
        ButtonExtension::AddClick(button, [self, handler, holdRef] {
            if (ButtonLongPress* h = holdRef.Get(); h && h->HoldEndedThisFrame()) return;
            if (MainDialog* d = self.Get()) (d->*handler)();
        });
        if (hold)
            hold->onLongPress = [self, handler](engine::SceneObject*, bool tap) {
                if (MainDialog* d = self.Get(); d && !tap) (d->*handler)();
            };
    };
    bindUpgrade(atkPower.Get(), &MainDialog::OnBtnAtkPower_Clicked);
    bindUpgrade(atkSpeed.Get(), &MainDialog::OnBtnAtkSpeed_Clicked);
    bindUpgrade(atkNum.Get(), &MainDialog::OnBtnAtkNum_Clicked);

    EventManager::AddEvent(EventID::GOLD_CHANGED, EventCallback<>(this, &MainDialog::OnGold_Changed));
    EventManager::AddEvent(EventID::ATKPOWER_CHANGED, EventCallback<>(this, &MainDialog::OnPower_Changed));
    EventManager::AddEvent(EventID::ATKSPD_CHANGED, EventCallback<>(this, &MainDialog::OnSpeed_Changed));
    EventManager::AddEvent(EventID::ATKNUM_CHANGED, EventCallback<>(this, &MainDialog::OnNum_Changed));
    EventManager::AddEvent(EventID::COLLECTEDNUM_CHANGED, EventCallback<>(this, &MainDialog::UpdateCollectedNum));

    // Time away can be paid and its welcome back shown while the loading screen is still up.
    if (const auto* welcome = BaseFramework::UI::DialogManager::GetDialog<WelcomeBackDialog>(); welcome && !welcome->IsClosingForGood())
        heldGold = welcome->report.gold;

    OnPower_Changed();
    OnSpeed_Changed();
    OnNum_Changed();
    OnGold_Changed();
    if (CounterInfo::instance().removedAD && btnRemoveAD) btnRemoveAD->GetSceneObject()->SetActive(false);

    if (BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get())
        taskNum = static_cast<float>(building->mapBean.CollectNum);
    else
        BaseFramework::Log::W(TAG, "no building under attack: the bar keeps its target {0}", taskNum);
    UpdateCollectedNum();
}

void MainDialog::OnDestroy() {
    EventManager::RemoveEvent(EventID::GOLD_CHANGED, EventCallback<>(this, &MainDialog::OnGold_Changed));
    EventManager::RemoveEvent(EventID::ATKPOWER_CHANGED, EventCallback<>(this, &MainDialog::OnPower_Changed));
    EventManager::RemoveEvent(EventID::ATKSPD_CHANGED, EventCallback<>(this, &MainDialog::OnSpeed_Changed));
    EventManager::RemoveEvent(EventID::ATKNUM_CHANGED, EventCallback<>(this, &MainDialog::OnNum_Changed));
    EventManager::RemoveEvent(EventID::COLLECTEDNUM_CHANGED, EventCallback<>(this, &MainDialog::UpdateCollectedNum));
    BaseDialog::OnDestroy();
}

// On the frame rather than as the bar fills: the bar fills inside a fragment's landing, which the
// bomb's wipe must not run under.
void MainDialog::OnUpdate() {
    BaseDialog::OnUpdate();
    FrameBattle();
    PointAtGoldToCome();
    if (BigInt(0) < countingGold) {
        countUpElapsed += engine::Time::unscaledDeltaTime();
        if (countUpElapsed >= COUNT_UP_SECONDS) countingGold = BigInt(0);
        NumberTip::Show(txtGold.Get(), ShownGold(), goldFontSize);
    }
    if (btnBombState == 2 && AutomationModule::IsActive(AutomationInfo::BOMB)) OnBtnBomb_Clicked();
}

// The battle fills the room between the upgrade page and the line under the collection bar,
// a little clear of both; the camera frames itself when that room changes.
void MainDialog::FrameBattle() {
    CameraController* camera = CameraController::Instance;
    engine::UIText* hint = txtBombHint.Get();
    const engine::Transform* below = atkSpeed ? atkSpeed->GetTransform() : nullptr;
    const engine::Transform* above = hint ? hint->GetTransform() : sld ? sld->GetTransform() : nullptr;
    const float height = static_cast<float>(engine::Screen::Height());
    if (!camera || !below || !above || height <= 0) return;
    engine::Vec3 low[4], high[4];
    static_cast<const engine::UIRect*>(below)->GetWorldCorners(low);
    static_cast<const engine::UIRect*>(above)->GetWorldCorners(high);
    constexpr float GAP = 0.01f;
    camera->SetBand(low[1].y / height + GAP, high[0].y / height - GAP);
}

void MainDialog::SetTaskNum(std::int32_t num) {
    // Redrawn at once, since a new target can change the bomb's state: 50 collected is full
    // against 50 but half against 100.
    taskNum = static_cast<float>(num);
    UpdateCollectedNum();
}

void MainDialog::UpdateCollectedNum() {
    const float c = static_cast<float>(UserInfo::instance().CollectedNum);
    const float t = taskNum;
    engine::Button* bomb = btnBomb.Get();
    if (t <= c) {
        if (sld) sld->SetValue(1);
        if (btnBombState != 2 && bomb) {
            btnBombState = 2;
            if (txtBombHint) txtBombHint->SetText(LocalizationManager::Instance().Get(HINT_READY));
            UtilHelper::UIGrayAndRayCast(bomb->GetSceneObject(), ImageExtension::ImageState::NORMAL, true);
            ApplyBombMotion();
        }
        // Asked at every count while the bar is full, not only as it fills: a bomb step that gave
        // way to another comes back with the next fragment. It takes over from the upgrade step
        // (whose occasion comes again with the next gold), not from the settlement's.
        GuideModule* guide = GuideModule::instance();
        // The top bar's buttons stay uncovered: the finger comes from below the bomb instead.
        // Asked at every fragment: the hint's text and the kept-clear list are made only when
        // the step can still show.
        const bool canShow = guide->Showing() != GuideModule::STEP_BOMB && !guide->IsDone(GuideModule::STEP_BOMB);
        if (bomb && canShow && guide->Showing() != GuideModule::STEP_SETTLE && !PlayerIsElsewhere())
            guide->Point(GuideModule::STEP_BOMB, bomb->GetTransform(), LocalizationManager::Instance().Get(HINT_BOMB), BOMB_FOCUS,
                         {btnRemoveAD ? btnRemoveAD->GetTransform() : nullptr, btnSetting ? btnSetting->GetTransform() : nullptr});
        return;
    }
    if (sld) sld->SetValue(c / t);
    if (btnBombState != 1 && bomb) {
        btnBombState = 1;
        if (txtBombHint) txtBombHint->SetText(LocalizationManager::Instance().Get(HINT_CHARGING));
        UtilHelper::UIGrayAndRayCast(bomb->GetSceneObject(), ImageExtension::ImageState::HALF_GRAY, true);
        engine::Tweens::Kill(bomb->GetTransform());
        bomb->GetTransform()->SetLocalScale({1, 1, 1});
    }
}

void MainDialog::ApplyBombMotion() {
    engine::Button* bomb = btnBomb.Get();
    if (!bomb) return;
    engine::Transform* t = bomb->GetTransform();
    // Starting from a stopped tween and a scale of 1 makes repeated calls give the same pulse
    // between 1 and 1.3, and leaves the bomb at its normal size when no pulse is wanted.
    engine::Tweens::Kill(t);
    t->SetLocalScale({1, 1, 1});
    // A full bar pulses the bomb, unless the player asked for a still screen.
    if (btnBombState == 2 && !ReducedMotion::On()) engine::Tweens::LocalScale(t, 1.3f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

void MainDialog::RefreshNumbers() {
    OnPower_Changed();
    OnSpeed_Changed();
    OnNum_Changed();
    OnGold_Changed();
    if (mapPage) mapPage->RefreshNumbers();
}

void MainDialog::OnGold_Changed() {
    const BigInt& gold = UserInfo::instance().Gold;
    // Asked at every landing fragment: with nothing held back or counting up the counter shows
    // the purse itself, without a difference worked out into a new number.
    const bool nothingBehind = heldGold == BigInt(0) && !(BigInt(0) < countingGold) && BigInt(0) < gold;
    if (nothingBehind)
        NumberTip::Show(txtGold.Get(), gold, goldFontSize);
    else
        NumberTip::Show(txtGold.Get(), ShownGold(), goldFontSize);
    for (AtkBtn* b : {atkNum.Get(), atkPower.Get(), atkSpeed.Get()})
        if (b) b->OnGold_Changed(gold);
    GuideModule* guide = GuideModule::instance();
    if (guide->Showing() == GuideModule::STEP_WATCH && BigInt(0) < gold) guide->Finish();
    PointAtFirstUpgrade();
}

// Only the counter waits for the player to collect: the cards, the purchases and the save all
// follow the purse, so nothing the player owns changes while the show is behind it.
BigInt MainDialog::StillCounting() const {
    if (!(BigInt(0) < countingGold)) return BigInt(0);
    return countingGold * (1 - std::min(countUpElapsed / COUNT_UP_SECONDS, 1.0f));
}

BigInt MainDialog::ShownGold() const {
    const BigInt& gold = UserInfo::instance().Gold;
    const BigInt behind = heldGold + StillCounting();
    // Gold spent meanwhile can leave the purse below what is held back: the counter shows none.
    return behind < gold ? gold - behind : BigInt(0);
}

void MainDialog::HoldBackGold(const BigInt& amount) {
    heldGold = heldGold + amount;
    OnGold_Changed();
}

// A count-up still running when more is collected starts again from what it had left to count.
void MainDialog::ReleaseHeldGold() {
    countingGold = ReducedMotion::On() ? BigInt(0) : StillCounting() + heldGold;
    heldGold = BigInt(0);
    countUpElapsed = 0;
    OnGold_Changed();
}

// The settings or the welcome back over the main screen: a step shown now would cover them and
// point at a button behind them; its occasion comes again with the next gold or fragment.
bool MainDialog::PlayerIsElsewhere() {
    using BaseFramework::UI::DialogManager;
    return DialogManager::IsDialogShowing<SettingsDialog>() || DialogManager::IsDialogShowing<WelcomeBackDialog>();
}

// The first fragment lands some seconds into a new game: until then the guide tells where the
// gold will come from, over a battle left in full view and in reach.
void MainDialog::PointAtGoldToCome() {
    GuideModule* guide = GuideModule::instance();
    if (guide->IsDone(GuideModule::STEP_WATCH) || guide->Showing() != 0 || !txtGold) return;
    if (BigInt(0) < UserInfo::instance().Gold || guide->IsDone(GuideModule::STEP_UPGRADE)) {
        CounterInfo::instance().guideStep |= GuideModule::STEP_WATCH;  // gold is there already: nothing to wait for
        return;
    }
    if (CatapultModule::instance()->battleState != 0) return;
    guide->Point(GuideModule::STEP_WATCH, txtGold->GetTransform(), LocalizationManager::Instance().Get(HINT_WATCH), WATCH_FOCUS, {},
                 GuideModule::WATCH_TYPE);
}

void MainDialog::PointAtFirstUpgrade() {
    GuideModule* guide = GuideModule::instance();
    // A step on screen keeps it (gold arrives all the time): the upgrade step waits for the next
    // gold change after it.
    if (guide->IsDone(GuideModule::STEP_UPGRADE) || guide->Showing() != 0 || PlayerIsElsewhere()) return;
    for (AtkBtn* b : {atkPower.Get(), atkSpeed.Get(), atkNum.Get()}) {
        engine::Button* button = b ? b->btn.Get() : nullptr;
        if (!button || !button->GetInteractable() || !OnScreen(button->GetTransform())) continue;
        guide->Point(GuideModule::STEP_UPGRADE, button->GetTransform(), LocalizationManager::Instance().Get(HINT_UPGRADE),
                     UPGRADE_FOCUS);
        return;
    }
}

void MainDialog::OnPower_Changed() {
    ShowLevel(atkPower.Get(), CounterInfo::instance().atkPowerLevel(), GameLogic::Battle::BattleModule::instance()->atkPowerBeanList);
}
void MainDialog::OnSpeed_Changed() {
    ShowLevel(atkSpeed.Get(), CounterInfo::instance().atkSpeedLevel(), GameLogic::Battle::BattleModule::instance()->atkSpdBeanList);
}
void MainDialog::OnNum_Changed() {
    const auto* beans = GameLogic::Battle::BattleModule::instance()->atkNumBeanList;
    const std::int32_t lv = CounterInfo::instance().atkNumLevel();
    ShowLevel(atkNum.Get(), lv, beans);
    if (atkNum) atkNum->SetNextText(NextCatapultText(lv, beans));
}

void MainDialog::OnBtnSetting_Clicked() { SettingsDialog::Show(); }

void MainDialog::OnBtnRemoveAD_Clicked() {
    // OnStart reads this flag to hide the button when the dialog is started again.
    CounterInfo::instance().removedAD = true;
    if (btnRemoveAD) btnRemoveAD->GetSceneObject()->SetActive(false);
}

void MainDialog::OnBtnBomb_Clicked() {
    if (BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get()) building->WapeOutAllPart();
    UserInfo::instance().ClearCollectedNum();
    AchievementModule::instance()->NoteBomb();
    UpdateCollectedNum();
    EventManager::InvokeEvent(EventID::GUIDE_MOVE);
}

void MainDialog::OnBtnAtkPower_Clicked() { Buy(atkPower.Get(), &GameLogic::Battle::BattleModule::AtkPowerLevelUp); }
void MainDialog::OnBtnAtkSpeed_Clicked() { Buy(atkSpeed.Get(), &GameLogic::Battle::BattleModule::AtkSpeedLevelUp); }
void MainDialog::OnBtnAtkNum_Clicked() { Buy(atkNum.Get(), &GameLogic::Battle::BattleModule::AtkNumLevelUp); }
