#pragma once
// The UI fixture's world with the render components, the screen-fit, input-helper and effect
// components, and the timer manager stepped once per frame as the root object steps it.
#include <gtest/gtest.h>

#include "core/app/Global.h"
#include "core/timer/TimerManager.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIFixture.h"
#include "ui/UIEffectsComponents.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/fit/ScreenSizeManager.h"

namespace uiextras {

/// Steps the timer manager in its per-frame hook, as the root object does.
class TimerDriver : public engine::Behaviour {
public:
    void OnUpdate() override {
        Global::deltaTime = engine::Time::deltaTime();
        BaseFramework::TimerManager::OnUpdate();
    }
};

class UIExtrasFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
        BaseFramework::UI::RegisterUIEffectsComponents(registry);
        registry.Add<TimerDriver>("TimerDriver");
        BaseFramework::TimerManager::StopAll();
        Global::deltaTime = 0;
        BaseFramework::TimerManager::OnUpdate();
        ButtonExtension::ResetClickGuard();
        BaseFramework::ScreenSizeManager::instance()->Dispose();
        world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
        world->CreateObject("Timers")->AddComponent<TimerDriver>();
    }
    void TearDown() override {
        BaseFramework::TimerManager::StopAll();
        BaseFramework::ScreenSizeManager::instance()->Dispose();
        UIFixture::TearDown();
    }
};

}  // namespace uiextras
