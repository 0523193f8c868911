// The page's runner: the window runner's world and session, driven by the browser's animation
// frames. A page must never block, so main() returns after the first frame is scheduled and
// everything the frames use lives on the heap for as long as the page does.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/SaveImport.h"
#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveText.h"
#include "data/player/UserInfo.h"
#include "engine/core/Application.h"
#include "engine/store/KeyValueStore.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/WindowLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "platform/PageSave.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"
#include "ui/ext/UtilHelper.h"

namespace {

struct Page {
    std::unique_ptr<engine::Window> window;
    engine::Renderer renderer;
    engine::InputState input;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<engine::WindowLoop> loop;
    bool firstFrameTold = false;
    /// How long the latest frames took to step and draw, in milliseconds (a ring).
    std::array<double, 120> frameMs{};
    size_t framesTimed = 0;
    /// An imported save waits for the page to reload: no frame and no save may write over it.
    bool imported = false;
};

Page* thePage = nullptr;

// The language file's text for a refused import ("Import save: {0}").
constexpr int KEY_IMPORT_REFUSED = 148;

using BaseFramework::UI::DialogManager;

// Where a UI object shows, in game-area pixels from its bottom-left: x, y, width, height; empty
// when it is missing or hidden.
nlohmann::json BoxOf(engine::Transform* t) {
    if (!t || !t->GetSceneObject()->IsActiveInHierarchy()) return nlohmann::json::array();
    engine::Vec3 c[4];
    static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

template <class T>
engine::Transform* TransformOf(const engine::Ref<T>& ref) {
    T* object = ref.Get();
    return object ? object->GetTransform() : nullptr;
}

void Frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const double start = emscripten_get_now();
    const bool going = page.loop->RunOneFrame([&](float dt) { page.session->Step(dt); });
    page.frameMs[page.framesTimed++ % page.frameMs.size()] = emscripten_get_now() - start;
    if (!page.firstFrameTold) {
        // The page's test and its loading screen wait for this line.
        page.firstFrameTold = true;
        std::printf("siegeworks: first frame\n");
        std::fflush(stdout);
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    if (going) return;
    page.session->Shutdown();
    emscripten_cancel_main_loop();
}

}  // namespace

/// Called by the page when it is hidden or closed: the browser runs no more frames then, so the
/// save that a hidden window makes at its next frame is made here, at once.
extern "C" EMSCRIPTEN_KEEPALIVE void siegeworks_save_now() {
    if (engine::Application::isPlaying() && !(thePage && thePage->imported)) PlayerData::SaveAllNow();
}

/// The page's "export": the whole save, saved first, as the desktop's --export-save writes it.
/// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeworks_export_save() {
    static std::string text;
    siegeworks_save_now();
    text = SaveText::Write(engine::KeyValueStore::Default().GetEntries());
    return text.c_str();
}

/// The page's "import": replaces the save with the text's entries when the text is whole, as the
/// desktop's --import-save does, and stops the game so that nothing of it is saved over them;
/// the page then reloads. Empty on success, else why the text is refused (the save unchanged).
extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeworks_import_save(const char* text) {
    static std::string refusal;
    auto read = ReadImportedSave(text ? text : "");
    if (const std::string* why = std::get_if<std::string>(&read)) {
        refusal = "the file is refused: " + *why + "; the save is unchanged";
        return refusal.c_str();
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    if (thePage) {
        thePage->imported = true;
        emscripten_cancel_main_loop();
    }
    store.DeleteAll();
    for (const auto& [key, value] : std::get<engine::KeyValueStore::Entries>(read)) store.Set(key, value);
    if (!store.Save()) {
        refusal = "the save could not be written (" + store.LastSaveCause() + ")";
        return refusal.c_str();
    }
    std::printf("siegeworks: the save now holds the %zu entries of the imported file\n", store.Count());
    return "";
}

/// The page's "import" from the settings' file picker, refused: the game says why in a box.
extern "C" EMSCRIPTEN_KEEPALIVE void siegeworks_import_refused(const char* why) {
    const std::string text = BaseFramework::Format(LocalizationManager::Instance().Get(KEY_IMPORT_REFUSED), why ? why : "");
    MessageBoxDialog* box = MessageBoxDialog::ShowMessage(text, MessageBoxDialog::BtnType::OK);
    if (!box) return;
    engine::Ref<MessageBoxDialog> self(box);
    box->SetOkCallBack([self] {
        if (MessageBoxDialog* d = self.Get()) d->Close();
    });
}

/// The browser's answer to the page's request to keep its storage (1 kept, 0 may be cleared),
/// shown in the settings.
extern "C" EMSCRIPTEN_KEEPALIVE void siegeworks_storage_kept(int kept) {
    PageSave::SetStorage(kept ? PageSave::Storage::Kept : PageSave::Storage::MayBeCleared);
    if (SettingsDialog* settings = DialogManager::GetDialog<SettingsDialog>()) settings->Refresh();
}

/// What a driver of the page (its test) reads of the game, as JSON: the gold, the three upgrade
/// levels as the screen shows them (1 is a new game) and whether each is affordable, the
/// drawable's size and the game area in it (x, y, width, height from the bottom-left), and where
/// the upgrade buttons, the settings button and, while the settings are open, the save's export
/// and import buttons show (UI boxes in game-area pixels from its bottom-left), with the
/// settings' storage line. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* siegeworks_probe() {
    static std::string text;
    const CounterInfo& counters = CounterInfo::instance();
    nlohmann::json probe = {
        {"gold", UserInfo::instance().Gold.ToString()},
        {"levels", {counters.atkPowerLevel() + 1, counters.atkSpeedLevel() + 1, counters.atkNumLevel() + 1}},
        {"screen", {engine::Screen::Width(), engine::Screen::Height()}}};
    if (thePage) {
        // The drawable and the game area within it, to turn UI boxes into the page's points.
        int dw = 0, dh = 0;
        thePage->window->GetDrawableSize(dw, dh);
        probe["drawable"] = {dw, dh};
        probe["area"] = thePage->input.GetGameArea();
    }
    if (MainDialog* main = DialogManager::GetDialog<MainDialog>()) {
        nlohmann::json affordable = nlohmann::json::array(), upgrades = nlohmann::json::array();
        for (AtkBtn* card : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()}) {
            affordable.push_back(card && card->ready && card->ready->GetSceneObject()->IsActiveSelf());
            upgrades.push_back(BoxOf(card ? TransformOf(card->btn) : nullptr));
        }
        probe["affordable"] = affordable;
        probe["upgrades"] = upgrades;
        probe["settings"] = BoxOf(TransformOf(main->btnSetting));
    }
    if (SettingsDialog* settings = DialogManager::GetDialog<SettingsDialog>();
        settings && DialogManager::IsDialogShowing<SettingsDialog>()) {
        probe["export"] = BoxOf(TransformOf(settings->btnExport));
        probe["import"] = BoxOf(TransformOf(settings->btnImport));
        if (engine::UIText* t = settings->txtStorage.Get()) probe["storage"] = t->GetText();
    }
    text = probe.dump();
    return text.c_str();
}

/// The page's frame counter: the median time of the latest frames (up to 120), in milliseconds,
/// from the start of a frame's events to the end of its drawing; 0 before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE double siegeworks_frame_ms() {
    if (!thePage || thePage->framesTimed == 0) return 0;
    const size_t n = std::min(thePage->framesTimed, thePage->frameMs.size());
    std::array<double, 120> sorted = thePage->frameMs;
    std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
    return sorted[n / 2];
}

int RunInPage(const AppOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::string error;
    // Never freed: the frames run after main() has returned, until the page closes.
    auto* page = new Page();
    thePage = page;
    page->window = engine::Window::Open(windowOptions, error);
    if (!page->window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!page->renderer.Init(error)) {
        std::fprintf(stderr, "siegeworks: cannot draw: %s\n", error.c_str());
        return 1;
    }
    page->session = std::make_unique<GameSession>(options, &page->input, &page->renderer);
    // What the browser kept of the save: none on a first visit (the page's test reads this).
    std::printf("siegeworks: the save holds %zu entries\n", engine::KeyValueStore::Default().Count());
    page->loop = std::make_unique<engine::WindowLoop>(*page->window, page->session->GetWorld(), page->input,
                                                      page->renderer);
    engine::WindowLoopOptions loopOptions;
    loopOptions.mute = options.mute;
    loopOptions.widestAspect = UtilHelper::uisize.x / UtilHelper::uisize.y;
    page->loop->Init(loopOptions);
    if (!page->session->Start()) return 1;
    // A box the start put up (a restored save) is not covered by the reminder.
    if (!DialogManager::IsDialogShowing<MessageBoxDialog>()) SettingsDialog::RemindToExport();
    // 0 frames a second: the browser's animation frame; no simulated loop, so main() returns.
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}
