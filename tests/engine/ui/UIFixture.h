#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIToolkit.h"

namespace uitest {

/// A world with the UI and tween systems, a 750 × 1334 screen (canvas scale 1) and a scripted
/// pointer. Frames are 1/30 s of game time.
class UIFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 30.0f;

    void SetUp() override {
        engine::EngineLog::SetEchoToStderr(false);
        engine::EngineLog::ResetCounts();
        engine::RegisterUIToolkit(engine::ComponentRegistry::Global());
        engine::Screen::SetSize(750, 1334);
        world = std::make_unique<engine::World>();
        ui = std::make_unique<engine::UISystem>(*world);
        tweens = std::make_unique<engine::TweenSystem>(*world);
        ui->SetPointerSource(&pointer);
    }
    void TearDown() override {
        tweens.reset();
        ui.reset();
        world.reset();
        engine::EngineLog::SetEchoToStderr(true);
    }

    engine::SceneObject* Build(const std::string& json) {
        return engine::InstantiateFromJson(*world, nlohmann::json::parse(json));
    }
    /// A root canvas object holding `children` (a JSON list).
    engine::SceneObject* MakeScreen(const std::string& children) {
        return Build(R"({"name": "Canvas", "transform": {"type": "UIRect"},
                         "components": [{"type": "Canvas"}], "children": )" + children + "}");
    }
    engine::UIRect* RectAt(engine::SceneObject* root, const char* path) {
        engine::Transform* t = root->GetTransform()->Find(path);
        return t ? dynamic_cast<engine::UIRect*>(t) : nullptr;
    }
    template <typename T>
    T* At(engine::SceneObject* root, const char* path) {
        engine::Transform* t = *path ? root->GetTransform()->Find(path) : root->GetTransform();
        return t ? t->GetSceneObject()->GetComponent<T>() : nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(DT);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / DT + 0.5f)); }
    engine::UIDrawList& Draw() {
        list.Clear();
        ui->BuildDrawList(list);
        return list;
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::UISystem> ui;
    std::unique_ptr<engine::TweenSystem> tweens;
    engine::ManualPointerSource pointer;
    engine::UIDrawList list;
};

}  // namespace uitest
