#pragma once
#include <functional>

#include "core/singleton/Singleton.h"

/// The tutorial's machinery: holds the next tutorial action and runs it at each "GUIDE_MOVE".
/// The tutorial itself has no steps yet.
class GuideModule final : public BaseFramework::Singleton<GuideModule> {
public:
    std::function<void()> nextAct;  ///< run at every "GUIDE_MOVE" until replaced

    /// Listens to "GUIDE_MOVE".
    void OnInit() override;
    /// Runs nextAct when set (it stays set).
    void OnGuideMove();
    /// Replaces the action of the next "GUIDE_MOVE".
    void SetGuideNextAction(std::function<void()> action) { nextAct = std::move(action); }
    /// Called once when the battle starts: reads the counter record; starts nothing.
    void Analysis();
    /// The first step: empty.
    void Guide1() {}
    /// Stops listening to "GUIDE_MOVE".
    void OnDestory();

private:
    friend class BaseFramework::Singleton<GuideModule>;
    GuideModule() = default;
};
