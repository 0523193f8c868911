#pragma once
// A world with the UI toolkit, tweens, input and the dialog framework, reading the content
// folder, plus a few dialog classes whose layouts are made in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/pool/LogCapture.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UIRect.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/ext/UtilHelper.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogComponents.h"
#include "ui/framework/DialogManager.h"
#include "ui/framework/DialogRoot.h"

namespace dialogtest {

/// A plain game-style dialog.
class SampleDialog : public BaseFramework::UI::BaseDialog {};
/// A second class, for two dialogs at once.
class OtherDialog : public BaseFramework::UI::BaseDialog {};
/// Grows its panel from half size on opening and shrinks it back on closing.
class AnimatedDialog : public BaseFramework::UI::BaseDialog {
public:
    engine::Tween GetOpenAnimation() override {
        content->SetLocalScale({0.5f, 0.5f, 0.5f});
        return engine::Tweens::LocalScale(content.Get(), 1.0f, openAniDuration);
    }
    engine::Tween GetCloseAnimation() override {
        return engine::Tweens::LocalScale(content.Get(), 0.5f, closeAniDuration);
    }
};
/// A dialog whose panel sits under "Fit".
class FitDialog : public BaseFramework::UI::BaseDialog {};
/// A class with no layout.
class MissingDialog : public BaseFramework::UI::BaseDialog {};

inline void RegisterTestDialogs(engine::ComponentRegistry& registry) {
    if (registry.Find(std::type_index(typeid(SampleDialog)))) return;
    registry.Add<SampleDialog>("SampleDialog").Inherit<BaseFramework::UI::BaseDialog>();
    registry.Add<OtherDialog>("OtherDialog").Inherit<BaseFramework::UI::BaseDialog>();
    registry.Add<AnimatedDialog>("AnimatedDialog").Inherit<BaseFramework::UI::BaseDialog>();
    registry.Add<FitDialog>("FitDialog").Inherit<BaseFramework::UI::BaseDialog>();
    registry.Add<MissingDialog>("MissingDialog").Inherit<BaseFramework::UI::BaseDialog>();
}

/// The layout of a dialog class: a dimmed full-screen backdrop holding a light panel
/// ("Content", 500 × 300 at (0, 40)) with a title and a green button "BtnOk" below it.
/// `flags` are the dialog component's content fields; `fit` puts the panel under "Fit".
inline nlohmann::json DialogLayout(const std::string& className, nlohmann::json flags = nlohmann::json::object(),
                                   bool fit = false) {
    using nlohmann::json;
    json component = {{"type", className}};
    component.update(flags);
    json title = {{"name", "Title"},
                  {"transform", {{"type", "UIRect"}, {"anchoredPosition", {0, 70}}, {"sizeDelta", {460, 80}}}},
                  {"components", json::array({{{"type", "UIText"}, {"text", "Hello"}, {"fontSize", 48},
                                               {"color", "#203040"}, {"alignment", "MiddleCenter"}}})}};
    json label = {{"name", "Label"},
                  {"transform", {{"type", "UIRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                  {"components", json::array({{{"type", "UIText"}, {"text", "OK"}, {"fontSize", 36},
                                               {"color", "#FFFFFF"}, {"alignment", "MiddleCenter"},
                                               {"raycastTarget", false}}})}};
    json button = {{"name", "BtnOk"},
                   {"transform", {{"type", "UIRect"}, {"anchoredPosition", {0, -70}}, {"sizeDelta", {220, 90}}}},
                   {"components", json::array({{{"type", "UIImage"}, {"color", "#30A040"}}, {{"type", "Button"}}})},
                   {"children", json::array({label})}};
    json panel = {{"name", "Content"},
                  {"transform", {{"type", "UIRect"}, {"anchoredPosition", {0, 40}}, {"sizeDelta", {500, 300}}}},
                  {"components", json::array({{{"type", "UIImage"}, {"color", "#F2E6C8"}}})},
                  {"children", json::array({title, button})}};
    if (fit)
        panel = {{"name", "Fit"},
                 {"transform", {{"type", "UIRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                 {"children", json::array({panel})}};
    return {{"name", className},
            {"transform", {{"type", "UIRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components", json::array({{{"type", "UIImage"}, {"color", {0, 0, 0, 0.5}}}, component})},
            {"children", json::array({panel})}};
}

/// The UI fixture's world (750 × 1334 screen, frames of 1/30 s, a scripted pointer) with input,
/// the content folder and the dialog framework; the framework's static state starts afresh.
class DialogFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterRenderComponents(engine::ComponentRegistry::Global());
        BaseFramework::UI::RegisterDialogComponents(registry);
        RegisterTestDialogs(registry);
        BaseFramework::UI::DialogManager::Reset();
        ButtonExtension::ResetClickGuard();
        UtilHelper::ResetMaterials();
        world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    }
    void TearDown() override {
        UIFixture::TearDown();
        BaseFramework::UI::DialogManager::Reset();
    }

    /// Puts a layout at "Dialog/" + its class name, as if it were read from content.
    void PutLayout(const std::string& className, const nlohmann::json& json) {
        engine::LoadContext ctx;
        ctx.file = "Dialog/" + className;
        ctx.resources = &world->GetResources();
        auto asset = std::make_unique<engine::Prototype>();
        asset->root = engine::LoadPrototypeTree(*world, json, ctx);
        world->GetResources().Put<engine::Prototype>("Dialog/" + className, std::move(asset));
    }
    void PutLayouts() {
        PutLayout("SampleDialog", DialogLayout("SampleDialog"));
        PutLayout("OtherDialog", DialogLayout("OtherDialog"));
        PutLayout("AnimatedDialog", DialogLayout("AnimatedDialog", {{"isPlayOpenAnimation", true}, {"isPlayCloseAnimation", true}}));
        PutLayout("FitDialog", DialogLayout("FitDialog", nlohmann::json::object(), true));
    }
    /// The animated dialog, kept (only deactivated) on close.
    void PutKeptAnimatedLayout() {
        PutLayout("AnimatedDialog", DialogLayout("AnimatedDialog", {{"isPlayOpenAnimation", true},
                                                                    {"isPlayCloseAnimation", true},
                                                                    {"isDestroyOnClose", false}}));
    }

    /// One frame in which the back key goes down, and one in which it comes up.
    void PressBack() {
        input.InjectKey(engine::KeyCode::Escape, true);
        Step();
        input.InjectKey(engine::KeyCode::Escape, false);
        Step();
    }
    /// The screen point at the middle of a UI object (its world position is its screen point).
    engine::Vec2 ScreenPointOf(engine::Transform* t) {
        engine::Vec3 corners[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    testsupport::LogCapture log;
};

}  // namespace dialogtest
