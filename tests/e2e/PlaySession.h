// The whole game in the test's own process without a window, on a fresh data folder: time steps
// at 30 frames a second, keys fed to the game's input as the window would feed them, and the
// main screen at hand once the loading is over.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "GameProcess.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "data/player/UserInfo.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIRect.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/MainDialog.h"

namespace e2e {

class PlaySession : public ::testing::Test {
protected:
    static constexpr double DT = 1.0 / 30.0;

    void SetUp() override {
        data = Scratch(std::string("play_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        options.dt = DT;
        options.contentDir = SIEGEWORKS_CONTENT_DIR;
        options.dataDir = data.string();
        options.mute = true;
        engine::Screen::SetSize(options.windowWidth, options.windowHeight);
        input.SetScreen(options.windowWidth, options.windowHeight);
        session = std::make_unique<GameSession>(options, &input);
        ASSERT_TRUE(session->Start());
        Seconds(5.0);
        main = BaseFramework::UI::DialogManager::GetDialog<MainDialog>();
        ASSERT_NE(main, nullptr) << "the main screen is up after the loading";
    }
    void TearDown() override {
        if (session) session->Shutdown();
        session.reset();
        std::filesystem::remove_all(data);
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / DT)); i < n; ++i) session->Step(DT);
    }
    /// The key goes down for a frame and up in the next, then time passes the double-tap guard.
    void Tap(engine::KeyCode key) {
        input.InjectKey(key, true);
        session->Step(DT);
        input.InjectKey(key, false);
        session->Step(DT);
        Seconds(0.2);
    }
    /// A tap on the middle of a UI rectangle: the finger goes down for a frame and lifts in the
    /// next, then time passes the double-tap guard.
    void TapOn(engine::Transform* t) {
        engine::Vec3 c[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
        const engine::Vec2 middle{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        input.InjectTouchDown(0, middle);
        session->Step(DT);
        input.InjectTouchUp(0, middle);
        session->Step(DT);
        Seconds(0.2);
    }
    static void GiveGold(const char* gold) {
        UserInfo::instance().Gold = BigInt(gold);
        UserInfo::instance().AddGold(BigInt(0));
    }

    std::filesystem::path data;
    AppOptions options;
    engine::InputState input;
    std::unique_ptr<GameSession> session;
    MainDialog* main = nullptr;
};

}  // namespace e2e
