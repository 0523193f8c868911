#include "app/AutoPlayer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "battle/BattleModule.h"
#include "battle/CatapultModule.h"
#include "battle/TableRow.h"
#include "battle/travel/TravelModule.h"
#include "data/player/PlayerData.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/dialog/EndingDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/KeyShortcuts.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"

using BaseFramework::UI::DialogManager;

namespace {

// The main screen's tabs: the battle's page and the map page.
constexpr int BATTLE_TAB = 2;
constexpr int MAP_TAB = 3;
constexpr const char* MENU_PATH = "Bottom";
constexpr const char* MAP_PAGE_PATH = "PageView/Pages/Page3";

// A button a player could press now: shown, and neither greyed out nor behind a blocking group.
bool Pressable(const engine::Button* button) {
    return button && button->GetSceneObject()->IsActiveInHierarchy() && button->IsInteractable();
}

// An amount as a float, for ratios only: the digits read as a decimal number.
template <class T>
T* ComponentAt(MainDialog& main, const char* path) {
    engine::Transform* t = main.GetTransform()->Find(path);
    return t ? t->GetSceneObject()->GetComponent<T>() : nullptr;
}

// The page's centre stands still at the screen's middle once its glide is over.
bool Settled(engine::Component& page) {
    auto* rect = dynamic_cast<engine::UIRect*>(page.GetTransform());
    if (!rect) return false;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    return std::abs((c[0].x + c[2].x) * 0.5f - static_cast<float>(engine::Screen::Width()) * 0.5f) < 1.0f;
}

// A key the player pressed this frame: the shortcuts, the back key, the focus keys.
bool KeyPressed() {
    for (engine::KeyCode key : KeyShortcuts::Keys())
        if (engine::Input::GetKeyDown(key)) return true;
    return engine::Input::BackKeyDown() || engine::Input::GetKeyDown(engine::KeyCode::Tab);
}

}  // namespace

void AutoPlayer::Pointers::Poll(std::vector<engine::PointerSample>& out) {
    const size_t first = out.size();
    _platform.Poll(out);
    for (size_t i = first; i < out.size(); ++i)
        touched = touched || out[i].phase != engine::PointerPhase::Hover || out[i].scrollDelta.y != 0;
    bot.Poll(out);
}

void AutoPlayer::Tick(engine::World& world, double dt) {
    engine::UISystem* ui = world.Get<engine::UISystem>();
    if (!ui) return;
    // The platform's pointer stays beside the bot's finger, so the player can still press the
    // gear or any button; the bot keeps its own pointer id so the two presses never mix.
    if (ui->GetPointerSource() != &_pointer) ui->SetPointerSource(&_pointer);
    // The player's press or key stands the bot aside (its decisions would fight the player's),
    // counted in real time so that a paused game still comes back to the bot.
    if (std::exchange(_pointer.touched, false) || KeyPressed()) _untouched = 0;
    else _untouched += engine::Time::unscaledDeltaTime();
    if (StoodAside()) {
        _sinceDecision = 0;
        return;
    }
    // Decisions are spaced in game time, not frames, so that a run is the same at every frame
    // step coarse enough to fit a press and its release, and stay wider than the buttons' guard
    // against double taps.
    _sinceDecision += dt;
    if (_sinceDecision < THINK_INTERVAL) return;
    _sinceDecision = 0;
    Click(Choose());
}

engine::Button* AutoPlayer::Choose() const {
    // What lies on top is answered first: the ending, then the welcome back (its gold is paid
    // already; until it is collected it covers the screen and nothing else can be pressed).
    if (DialogManager::IsDialogShowing<EndingDialog>())
        if (EndingDialog* ending = DialogManager::GetDialog<EndingDialog>()) return ending->btnPlayOn.Get();
    if (DialogManager::IsDialogShowing<WelcomeBackDialog>())
        if (WelcomeBackDialog* back = DialogManager::GetDialog<WelcomeBackDialog>()) return back->btnCollect.Get();
    // The settlement covers the main screen: while it is up it is the only thing to answer. The
    // double reward works at once, and waiting for the next button would only lose time.
    if (DialogManager::IsDialogShowing<SettleDialog>()) {
        SettleDialog* settle = DialogManager::GetDialog<SettleDialog>();
        if (!settle) return nullptr;
        if (Pressable(settle->btnAD.Get())) return settle->btnAD.Get();
        return Pressable(settle->btnNext.Get()) ? settle->btnNext.Get() : nullptr;
    }
    if (!DialogManager::IsDialogShowing<MainDialog>()) return nullptr;
    MainDialog* main = DialogManager::GetDialog<MainDialog>();
    if (!main) return nullptr;
    if (engine::Button* step = TravelStep(*main)) return step;
    if (main->btnBombState == 2 && Pressable(main->btnBomb.Get())) return main->btnBomb.Get();
    return Upgrade(*main);
}

// A new map is travelled to at once, through the screens: the map tab, the new map's chip (the
// page opens on it), its Travel button; then back to the battle tab.
engine::Button* AutoPlayer::TravelStep(MainDialog& main) const {
    auto* menu = ComponentAt<BottomMenu>(main, MENU_PATH);
    auto* page = ComponentAt<MapPage>(main, MAP_PAGE_PATH);
    if (!menu || !page || menu->tbs.size() <= static_cast<size_t>(MAP_TAB)) return nullptr;
    const std::int32_t open = TravelModule::instance()->NewlyOpenMap();
    const bool down = CatapultModule::instance()->battleState == 1;
    if (open == 0 || down) return menu->selectedIdx == BATTLE_TAB ? nullptr : menu->tbs[BATTLE_TAB].Get();
    if (menu->selectedIdx != MAP_TAB) return menu->tbs[MAP_TAB].Get();
    if (!Settled(*page)) return nullptr;
    if (page->ViewedMap() != open) {
        const auto& chips = page->Chips();
        const std::vector<std::int32_t> ids = TravelModule::MapIDs(*GameLogic::Battle::BattleModule::instance()->mapBeanList);
        for (size_t i = 0; i < chips.size() && i < ids.size(); ++i)
            if (ids[i] == open) return chips[i].Get();
        return nullptr;
    }
    return Pressable(page->btnTravel.Get()) ? page->btnTravel.Get() : nullptr;
}

engine::Button* AutoPlayer::Upgrade(MainDialog& main) const {
    const std::array<AtkBtn*, 3> upgrades{main.atkPower.Get(), main.atkSpeed.Get(), main.atkNum.Get()};
    if (_strategy == Strategy::Value) {
        const auto& battle = *GameLogic::Battle::BattleModule::instance();
        const CounterInfo& counter = PlayerData::counterInfo();
        // Each ladder's next level as a share of today's damage per second (power × catapults
        // ÷ interval): power and catapults by their ratio, speed by the ratio of the intervals.
        auto ratio = [](long double next, long double now) { return now > 0 ? static_cast<double>(next / now - 1) : 0.0; };
        auto row = [](std::int32_t level, size_t size) { return TableRow::Of(level, size, "autoplay"); };
        std::vector<Offer> offers(3);
        const auto& power = *battle.atkPowerBeanList;
        const auto& speed = *battle.atkSpdBeanList;
        const auto& num = *battle.atkNumBeanList;
        const size_t p = row(counter.atkPowerLevel(), power.size()), s = row(counter.atkSpeedLevel(), speed.size()),
                     n = row(counter.atkNumLevel(), num.size());
        if (p + 1 < power.size())
            offers[0].gain = ratio(BigInt(power[p + 1].PowerVal).Approx(), BigInt(power[p].PowerVal).Approx());
        if (s + 1 < speed.size()) offers[1].gain = ratio(speed[s].SpdIntervalTime, speed[s + 1].SpdIntervalTime);
        if (n + 1 < num.size()) offers[2].gain = ratio(num[n + 1].NumVal, num[n].NumVal);
        for (size_t i = 0; i < upgrades.size(); ++i) {
            offers[i].open = upgrades[i] && !upgrades[i]->isMaxLv;
            if (upgrades[i]) offers[i].price = upgrades[i]->price;
        }
        const int pick = ChooseByValue(offers, PlayerData::userInfo().Gold);
        if (pick < 0 || !Pressable(upgrades[static_cast<size_t>(pick)]->btn.Get())) return nullptr;
        return upgrades[static_cast<size_t>(pick)]->btn.Get();
    }
    // The cheapest upgrade the gold pays (the screen enables exactly those); on a tie the first
    // in screen order.
    AtkBtn* cheapest = nullptr;
    for (AtkBtn* upgrade : upgrades) {
        if (!upgrade || upgrade->isMaxLv || !Pressable(upgrade->btn.Get())) continue;
        if (!cheapest || upgrade->price < cheapest->price) cheapest = upgrade;
    }
    return cheapest ? cheapest->btn.Get() : nullptr;
}

int AutoPlayer::ChooseByValue(const std::vector<Offer>& offers, const BigInt& gold) {
    auto worth = [](const Offer& o) {
        const long double price = o.price.Approx();
        return o.open && o.gain > 0 && price > 0 ? static_cast<long double>(o.gain) / price : -1.0L;
    };
    int best = -1, bestPaid = -1;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        const long double w = worth(offers[static_cast<size_t>(i)]);
        if (w < 0) continue;
        if (best < 0 || w > worth(offers[static_cast<size_t>(best)])) best = i;
        if (!(gold < offers[static_cast<size_t>(i)].price) && (bestPaid < 0 || w > worth(offers[static_cast<size_t>(bestPaid)])))
            bestPaid = i;
    }
    if (best < 0) return -1;
    if (!(gold < offers[static_cast<size_t>(best)].price)) return best;
    if (gold.Approx() >= NEAR_SHARE * offers[static_cast<size_t>(best)].price.Approx()) return -1;
    return bestPaid;
}

bool AutoPlayer::Click(engine::Button* button) {
    if (!button) return false;
    auto* rect = dynamic_cast<engine::UIRect*>(button->GetTransform());
    if (!rect) return false;
    // The UI's world space is screen pixels: the rectangle's centre is where a finger would go.
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(engine::Screen::Width()) ||
        centre.y >= static_cast<float>(engine::Screen::Height()))
        return false;  // on another page of the view, or scrolled away
    _pointer.bot.Click(centre, BOT_POINTER);
    return true;
}
