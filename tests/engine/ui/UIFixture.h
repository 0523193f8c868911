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
#include "app/GameWorld.h"
#include "engine/input/InputState.h"
#include "engine/render/Renderer.h"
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
        engine::Screen::SetSize(750, 1334);
        // The game's own world, as the runners build it (a renderer when a picture test gives one).
        world = BuildGameWorld({.contentDir = {}, .input = &input, .renderer = FixtureRenderer()});
        ui = world->Get<engine::UISystem>();
        tweens = world->Get<engine::TweenSystem>();
        ui->SetPointerSource(&pointer);
    }
    void TearDown() override {
        world.reset();
        engine::EngineLog::SetEchoToStderr(true);
    }
    /// The renderer the world draws with; none by default (a headless world).
    virtual engine::Renderer* FixtureRenderer() { return nullptr; }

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

    engine::InputState input;
    std::unique_ptr<engine::World> world;
    engine::UISystem* ui = nullptr;        // owned by the world
    engine::TweenSystem* tweens = nullptr;  // owned by the world
    engine::ManualPointerSource pointer;
    engine::UIDrawList list;
};

}  // namespace uitest
