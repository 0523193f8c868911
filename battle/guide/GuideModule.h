#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"

namespace engine {
class Transform;
}

/// The tutorial: holds the next tutorial action and runs it at each "GUIDE_MOVE", and points the
/// guide dialog at one target at a time. Its steps are shown once each, at the moment they
/// fit, and are kept as bits in CounterInfo::guideStep. A shown step ends when the player does
/// what it points at ("GUIDE_MOVE") or presses anywhere else; it never stops the click it
/// points at. A step that gives way to another before either comes again later.
class GuideModule final : public BaseFramework::Singleton<GuideModule> {
public:
    /// The steps, one bit each in guideStep.
    static constexpr std::int32_t STEP_UPGRADE = 1;  ///< the first affordable upgrade
    static constexpr std::int32_t STEP_BOMB = 2;     ///< the bomb, when the bar first fills
    static constexpr std::int32_t STEP_SETTLE = 4;   ///< the settlement's buttons
    static constexpr std::int32_t STEP_WATCH = 8;    ///< a new game's first seconds: where the gold comes from
    static constexpr std::int32_t ALL_STEPS = STEP_UPGRADE | STEP_BOMB | STEP_SETTLE | STEP_WATCH;
    /// The dialog layer of the guide: above the screens and the settlement, below messages.
    static constexpr int LAYER = 2;
    /// The focus type of a step: dark around a clear circle, the finger, touches pass inside.
    static constexpr int FOCUS_TYPE = 6;
    /// The focus type of a step that only shows: no dark, no finger, touches pass everywhere.
    static constexpr int WATCH_TYPE = 5;

    std::function<void()> nextAct;  ///< run at every "GUIDE_MOVE" until replaced

    /// Listens to "GUIDE_MOVE".
    void OnInit() override;
    /// Runs nextAct when set (it stays set).
    void OnGuideMove();
    /// Replaces the action of the next "GUIDE_MOVE".
    void SetGuideNextAction(std::function<void()> action) { nextAct = std::move(action); }
    /// Called once when the battle starts: a player who has bought an upgrade or finished a
    /// location before knows those steps (the watch step with the upgrade's), which are then
    /// marked done without being shown.
    void Analysis();
    /// The first step: empty (the steps are shown through Point).
    void Guide1() {}
    /// Stops listening to "GUIDE_MOVE".
    void OnDestory();

    /// Whether step has been shown (or skipped) before.
    bool IsDone(std::int32_t step) const;
    /// The step on screen, 0 none.
    std::int32_t Showing() const { return _showing; }
    /// Shows step (once ever) focused on a UI target with a hint, which with the finger leaves
    /// the target and `keepClear` uncovered, in the focus type given (WATCH_TYPE: the step ends by
    /// Finish only); a different step still on screen gives way without counting as seen. Returns
    /// whether the step is now on screen.
    bool Point(std::int32_t step, engine::Transform* target, const std::string& hint, float size,
               const std::vector<engine::Transform*>& keepClear = {}, int focusType = FOCUS_TYPE);
    /// Ends the step on screen: marks it done, closes the guide dialog. Nothing when none shows.
    void Finish();
    /// Closes the guide dialog over the step on screen without marking it done: it is shown
    /// again at its next occasion. Nothing when none shows.
    void PutAway();

private:
    friend class BaseFramework::Singleton<GuideModule>;
    GuideModule() = default;
    std::int32_t _showing = 0;
};
