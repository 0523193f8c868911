// The real game in a real window on a virtual X display: the X server's own pointer events click
// the buttons, the X server's copy of the window is the picture checked. Where the buttons are
// comes from the same layout laid out in this process at the window's size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "StrongContent.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/BattleSeams.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::UI::DialogManager;
using Clock = std::chrono::steady_clock;
constexpr int W = 540, H = 960;

/// A point in window coordinates (X's: origin top-left).
struct Point {
    int x = 0, y = 0;
};

/// A rectangle in window coordinates.
struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Point Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

Rect RectOf(engine::Transform* t) {
    engine::Vec3 c[4];
    static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
    // The UI's world space is screen pixels from the bottom-left.
    return {static_cast<int>(std::floor(c[0].x)), H - static_cast<int>(std::ceil(c[2].y)),
            static_cast<int>(std::ceil(c[2].x)), H - static_cast<int>(std::floor(c[0].y))};
}

/// Where the game's buttons and gold are at W × H, read from the game laid out headless here.
struct Layout {
    Rect upgrades[3];
    Rect gold;
    Rect next, ad;
    Rect gear, settingsDone;
};

Layout LayOut(const fs::path& content, const fs::path& data) {
    AppOptions options;
    options.headless = true;
    options.contentDir = content.string();
    options.dataDir = data.string();
    options.windowWidth = W;
    options.windowHeight = H;
    engine::Screen::SetSize(W, H);
    Layout layout;
    GameSession session(options);
    EXPECT_TRUE(session.Start());
    auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * 30); ++i) session.Step(1.0 / 30);
    };
    seconds(6);
    MainDialog* main = DialogManager::GetDialog<MainDialog>();
    EXPECT_NE(main, nullptr) << "no main screen after 6 s";
    if (!main) return layout;
    AtkBtn* buttons[3] = {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()};
    for (int i = 0; i < 3; ++i) layout.upgrades[i] = RectOf(buttons[i]->btn->GetTransform());
    layout.gold = RectOf(main->txtGold->GetTransform());
    layout.gear = RectOf(main->btnSetting->GetTransform());
    if (SettingsDialog* settings = SettingsDialog::Show()) {
        seconds(0.5);
        layout.settingsDone = RectOf(settings->btnDone->GetTransform());
        settings->Done();
        seconds(0.5);
    }
    BattleSeams::OpenSettleDialog();
    seconds(SettleDialog::NEXT_DELAY + 0.5);
    SettleDialog* settle = DialogManager::GetDialog<SettleDialog>();
    EXPECT_NE(settle, nullptr);
    if (!settle) return layout;
    layout.next = RectOf(settle->btnNext->GetTransform());
    layout.ad = RectOf(settle->btnAD->GetTransform());
    session.Shutdown();
    return layout;
}

bool OnPath(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

/// Standard output of a shell command.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

/// A child process started through the shell, ended with SIGTERM (then SIGKILL) by its owner.
struct Process {
    pid_t pid = -1;
    Process() = default;
    Process(Process&& other) noexcept : pid(other.pid) { other.pid = -1; }
    Process& operator=(Process&& other) noexcept {
        std::swap(pid, other.pid);
        return *this;
    }
    /// `displayFd`, when given, becomes the child's descriptor 3.
    static Process Start(const std::string& command, int displayFd = -1) {
        // Spawned, not forked: the game laid out in this process left threads (and fork
        // handlers) behind, and a forked copy of it could hang before it runs the command.
        const std::string line = "exec " + command;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (displayFd >= 0) posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
        Process p;
        if (posix_spawn(&p.pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) p.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return p;
    }
    /// SIGTERM, then up to `grace` for it to end; the exit status, or -1 when it had to be killed.
    int Stop(std::chrono::seconds grace = std::chrono::seconds(20)) {
        if (pid <= 0) return -1;
        ::kill(pid, SIGTERM);
        int status = 0;
        for (auto until = Clock::now() + grace; Clock::now() < until;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        pid = -1;
        return -1;
    }
    ~Process() { Stop(); }
};

/// Xvfb on a display number it picks itself; `display` is empty when it did not start.
struct VirtualDisplay {
    Process server;
    std::string display;
    explicit VirtualDisplay(const std::string& screen = "600x1000x24") {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        server = Process::Start("Xvfb -displayfd 3 -screen 0 " + screen + " -nolisten tcp >/dev/null 2>&1", fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
};

uint32_t Be32(const std::string& bytes, size_t at) {
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

int Shift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}

/// Decodes an X window dump of 24- or 32-bit true colour pixels; empty when it is another kind.
engine::Image DecodeXwd(const std::string& dump) {
    engine::Image image;
    if (dump.size() < 100) return image;
    const uint32_t headerSize = Be32(dump, 0), format = Be32(dump, 8), width = Be32(dump, 16),
                   height = Be32(dump, 20), byteOrder = Be32(dump, 28), bitsPerPixel = Be32(dump, 44),
                   bytesPerLine = Be32(dump, 48), red = Be32(dump, 56), green = Be32(dump, 60),
                   blue = Be32(dump, 64), colours = Be32(dump, 76);
    constexpr uint32_t Z_PIXMAP = 2;
    const size_t start = headerSize + colours * 12;
    if (format != Z_PIXMAP || bitsPerPixel != 32 || dump.size() < start + size_t{bytesPerLine} * height) return image;
    image = engine::Image::Filled(static_cast<int>(width), static_cast<int>(height), {0, 0, 0, 1});
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + size_t{y} * bytesPerLine + x * 4;
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const uint32_t byte = static_cast<unsigned char>(dump[at + i]);
                v |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));  // 0: least significant first
            }
            auto channel = [&](uint32_t mask) { return static_cast<float>((v & mask) >> Shift(mask)) / (mask >> Shift(mask)); };
            image.SetPixel(static_cast<int>(x), static_cast<int>(y), {channel(red), channel(green), channel(blue), 1});
        }
    }
    return image;
}

/// Pixels of a rectangle whose brightness differs from its corner's by more than 0.25.
int Marks(const engine::Image& image, Rect r) {
    auto luma = [&](int x, int y) {
        engine::Color c = image.GetPixel(x, y);
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    };
    const float ground = luma(r.x0 + 1, r.y0 + 1);
    int n = 0;
    for (int y = std::max(0, r.y0 + 1); y < std::min(image.height, r.y1); ++y)
        for (int x = std::max(0, r.x0 + 1); x < std::min(image.width, r.x1); ++x) n += std::abs(luma(x, y) - ground) > 0.25f;
    return n;
}

/// How many of a 9-pixel grid's samples in `r` are dark (a bar, or nothing drawn).
int DarkSamples(const engine::Image& image, Rect r) {
    int dark = 0;
    for (int y = r.y0; y < r.y1; y += 9)
        for (int x = r.x0; x < r.x1; x += 9) {
            const engine::Color c = image.GetPixel(x, y);
            dark += c.r + c.g + c.b < 0.4f;
        }
    return dark;
}

// The id of the game's window once it shows on the display of `env` (an "env DISPLAY=…" prefix),
// or "" when none showed within 30 s.
std::string FindGameWindow(const std::string& env) {
    const std::string found = Output(env + "timeout 30 xdotool search --sync --onlyvisible --name '^Siegeworks$' | head -1");
    return found.substr(0, found.find('\n'));
}

// The window's picture as the X server holds it, also written to build/shots/<name>.png.
engine::Image ShotOfWindow(const std::string& env, const std::string& id, const std::string& name) {
    engine::Image shot = DecodeXwd(Output(env + "xwd -silent -id " + id));
    const fs::path shots = fs::path(SIEGEWORKS_BINARY_DIR) / "shots";
    fs::create_directories(shots);
    EXPECT_TRUE(shot.WritePng((shots / (name + ".png")).string()));
    return shot;
}

// Where the window stands and its size, as the X server reports them.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry WindowGeometry(const std::string& env, const std::string& id) {
    Geometry g;
    std::istringstream shell(Output(env + "xdotool getwindowgeometry --shell " + id));
    for (std::string line; std::getline(shell, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

TEST(WindowX, PointerEventsClickAnUpgradeAndASettlementThroughTheRealWindow) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it): no virtual display";
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd")) << "xdotool and xwd come with scripts/install-deps";
    const fs::path content = e2e::StrongContent("window_content");
    const fs::path layoutData = e2e::Scratch("window_layout_data");
    const fs::path data = e2e::Scratch("window_data");
    const Layout layout = LayOut(content, layoutData);
    ASSERT_GT(layout.next.x1, layout.next.x0);

    VirtualDisplay x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "env -u SDL_VIDEODRIVER DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ";
    const fs::path errors = e2e::Scratch("window_stderr.txt");
    Process game = Process::Start(env + SIEGEWORKS_BINARY_DIR + "/siegeworks --mute --window " + std::to_string(W) + "x" +
                                  std::to_string(H) + " --content " + content.string() + " --data-dir " + data.string() +
                                  " >/dev/null 2>" + errors.string());
    const std::string id = FindGameWindow(env);
    ASSERT_FALSE(id.empty()) << "no game window showed on " << x.display;
    auto click = [&](Point p) {
        std::system((env + "xdotool mousemove --window " + id + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
                     " click 1 >/dev/null 2>&1")
                        .c_str());
    };

    // The fight with the strong tables is short: upgrades become affordable within seconds, the
    // building falls and the settlement's buttons show a few seconds later. Keep pressing the
    // upgrades and the settlement's reward buttons, as an impatient player would, for long enough.
    const auto until = Clock::now() + std::chrono::seconds(24);
    while (Clock::now() < until) {
        for (const Rect& r : {layout.upgrades[0], layout.upgrades[1], layout.upgrades[2], layout.next, layout.ad}) {
            click(r.Centre());
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // The X server's copy of the window, as the player sees it.
    const engine::Image shot = DecodeXwd(Output(env + "xwd -silent -id " + id));
    ASSERT_EQ(shot.width, W) << "the window dump is not 32-bit true colour";
    ASSERT_EQ(shot.height, H);
    const fs::path shots = fs::path(SIEGEWORKS_BINARY_DIR) / "shots";
    fs::create_directories(shots);
    EXPECT_TRUE(shot.WritePng((shots / "window_x11.png").string()));
    EXPECT_GT(Marks(shot, layout.gold), 60) << "the gold's digits are drawn";
    for (const Rect& r : layout.upgrades) EXPECT_GT(Marks(shot, r), 100) << "an upgrade button is drawn";

    EXPECT_EQ(game.Stop(), 0) << "the window closes on SIGTERM, saving; it said:\n" << e2e::ReadAll(errors);
    // What the clicks did, as the save holds it.
    const e2e::Outcome after = e2e::RunGame("--headless --seconds 1 --mute --content " + content.string() +
                                            " --data-dir " + data.string());
    const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(after.out);
    ASSERT_EQ(lines.size(), 1u) << after.out << after.err;
    EXPECT_GE(lines[0].location, 1) << "a settlement took the player on: " << after.out;
    const std::string::size_type atk = after.out.find(" atk=");
    ASSERT_NE(atk, std::string::npos) << after.out;
    EXPECT_NE(after.out.substr(atk, 11), " atk=1,1,1") << "an upgrade was bought: " << after.out;
    for (const fs::path& dir : {content, layoutData, data, errors}) fs::remove_all(dir);
}

// The first window on a 1366 × 768 laptop screen under a window manager: the tall default fits
// the screen whole (it used to open 960 rows tall, its top and bottom off the screen), and the
// size and place the player leaves it at are where it opens the next time.
TEST(WindowX, TheFirstWindowFitsTheScreenAndOpensAgainWhereItWasLeft) {
    if (!OnPath("Xvfb") || !OnPath("openbox")) GTEST_SKIP() << "Xvfb and openbox come with scripts/install-deps";
    ASSERT_TRUE(OnPath("xdotool"));
    const fs::path data = e2e::Scratch("window_fit_data");
    VirtualDisplay x("1366x768x24");
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "env -u SDL_VIDEODRIVER DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ";
    Process manager = Process::Start(env + "openbox >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    auto geometry = [&](const std::string& id) { return WindowGeometry(env, id); };
    auto run = [&](const std::function<void(const std::string& id)>& meanwhile) {
        Process game = Process::Start(env + SIEGEWORKS_BINARY_DIR + "/siegeworks --mute --data-dir " + data.string() +
                                      " >/dev/null 2>&1");
        const std::string id = FindGameWindow(env);
        Geometry g;
        if (!id.empty()) {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            g = geometry(id);
            meanwhile(id);
        }
        EXPECT_EQ(game.Stop(), 0);
        return g;
    };

    Geometry left;
    const Geometry first = run([&](const std::string& id) {
        std::system((env + "xdotool windowsize " + id + " 360 640 windowmove " + id + " 200 40 >/dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        left = geometry(id);
    });
    ASSERT_GT(first.height, 0) << "no game window showed";
    EXPECT_LE(first.height, 768 * 9 / 10) << "at most nine tenths of the screen's height";
    EXPECT_NEAR(static_cast<double>(first.width) / first.height, 9.0 / 16.0, 0.01) << "the tall shape kept";
    EXPECT_GE(first.y, 0) << "its top on the screen";
    EXPECT_LE(first.y + first.height, 768) << "its bottom on the screen";

    ASSERT_EQ(left.width, 360) << "the window manager did not resize the window";
    // Twice, so that a drift (by the title bar, say) would add up.
    for (int i = 0; i < 2; ++i) {
        const Geometry again = run([](const std::string&) {});
        EXPECT_EQ(again.width, left.width);
        EXPECT_EQ(again.height, left.height);
        EXPECT_EQ(again.x, left.x);
        EXPECT_EQ(again.y, left.y) << "where it was left";
    }
    manager.Stop();
    fs::remove_all(data);
}

// F11 on a bare X server (no window manager to grant full screen): the window really covers the
// screen and the game is laid out for that size (it used to stay small, laid out for the screen
// it did not fill); F11 again puts it back.
TEST(WindowX, FullScreenWithoutAWindowManagerCoversTheScreenAndLaysOutForIt) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it): no virtual display";
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd"));
    const fs::path data = e2e::Scratch("window_f11_data");
    VirtualDisplay x("1366x768x24");
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "env -u SDL_VIDEODRIVER DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ";
    Process game = Process::Start(env + SIEGEWORKS_BINARY_DIR + "/siegeworks --mute --window 400x700 --data-dir " +
                                  data.string() + " >/dev/null 2>&1");
    const std::string id = FindGameWindow(env);
    ASSERT_FALSE(id.empty()) << "no game window showed";
    std::this_thread::sleep_for(std::chrono::seconds(4));
    auto size = [&] {
        const Geometry g = WindowGeometry(env, id);
        return std::make_pair(g.width, g.height);
    };
    std::system((env + "xdotool mousemove --window " + id + " 200 300 key F11 >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(size(), std::make_pair(1366, 768)) << "the window covers the screen";
    const engine::Image shot = ShotOfWindow(env, id, "window_f11_no_manager");
    ASSERT_EQ(shot.width, 1366);
    // Laid out for 1366 × 768: the tab bar runs along the bottom in the middle, the world on both
    // sides, nothing black where a layout for a small window would leave the rest undrawn.
    for (Rect r : {Rect{20, 20, 200, 200}, Rect{1166, 20, 1346, 200}, Rect{20, 568, 200, 748}, Rect{1166, 568, 1346, 748}})
        EXPECT_LT(DarkSamples(shot, r), 10) << "drawn at " << r.x0 << "," << r.y0;
    std::system((env + "xdotool key F11 >/dev/null 2>&1").c_str());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(size(), std::make_pair(400, 700)) << "back to the window it was";
    EXPECT_EQ(game.Stop(), 0);
    fs::remove_all(data);
}

// A landscape window: the battle fills its whole width (it used to show two thirds of dark bars),
// while the screens keep their tall layout in the middle.
TEST(WindowX, ALandscapeWindowShowsTheBattleAcrossItsWholeWidth) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it): no virtual display";
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd"));
    const fs::path data = e2e::Scratch("window_wide_data");
    VirtualDisplay x("1366x768x24");
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "env -u SDL_VIDEODRIVER DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ";
    Process game = Process::Start(env + SIEGEWORKS_BINARY_DIR + "/siegeworks --mute --window 1280x720 --data-dir " +
                                  data.string() + " >/dev/null 2>&1");
    const std::string id = FindGameWindow(env);
    ASSERT_FALSE(id.empty()) << "no game window showed";
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const engine::Image shot = ShotOfWindow(env, id, "window_landscape");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Beside the tall middle (405 pixels wide at 720 rows) the world is drawn, top to bottom.
    for (Rect r : {Rect{20, 20, 400, 700}, Rect{880, 20, 1260, 700}}) EXPECT_LT(DarkSamples(shot, r), 10) << r.x0;
    // The screens stay tall: nothing of the tab bar beyond the middle on the bottom row.
    const int middleWidth = 720 * 9 / 16;
    const engine::Color left = shot.GetPixel(640 - middleWidth / 2 - 40, 700);
    const engine::Color tab = shot.GetPixel(640, 700);
    EXPECT_GT(std::abs(left.b - tab.b) + std::abs(left.g - tab.g), 0.1f) << "the tab bar ends with the tall middle";
    EXPECT_EQ(game.Stop(), 0);
    fs::remove_all(data);
}

// The bot plays in the window while the player's clicks still reach the game: the gear opens
// the settings, and they stay open (the bot stands aside for the player).
TEST(WindowX, ThePlayersClickOpensTheSettingsWhileTheBotPlaysInTheWindow) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it): no virtual display";
    ASSERT_TRUE(OnPath("xdotool") && OnPath("xwd")) << "xdotool and xwd come with scripts/install-deps";
    // The shipped tables: no settlement comes within the first seconds.
    const fs::path content = SIEGEWORKS_CONTENT_DIR;
    const fs::path layoutData = e2e::Scratch("window_bot_layout_data");
    const fs::path data = e2e::Scratch("window_bot_data");
    const Layout layout = LayOut(content, layoutData);
    ASSERT_GT(layout.settingsDone.x1, layout.settingsDone.x0);

    VirtualDisplay x;
    ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
    const std::string env = "env -u SDL_VIDEODRIVER DISPLAY=" + x.display + " SDL_AUDIODRIVER=dummy ";
    const fs::path errors = e2e::Scratch("window_bot_stderr.txt");
    Process game = Process::Start(env + SIEGEWORKS_BINARY_DIR + "/siegeworks --mute --autoplay --window " + std::to_string(W) +
                                  "x" + std::to_string(H) + " --content " + content.string() + " --data-dir " + data.string() +
                                  " >/dev/null 2>" + errors.string());
    const std::string id = FindGameWindow(env);
    ASSERT_FALSE(id.empty()) << "no game window showed on " << x.display;
    auto click = [&](Point p) {
        std::system((env + "xdotool mousemove --window " + id + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
                     " click 1 >/dev/null 2>&1")
                        .c_str());
    };
    // Beside the Done button the settings' cream panel shows; the battle's lawn is there otherwise.
    auto settingsShown = [&] {
        const engine::Image shot = DecodeXwd(Output(env + "xwd -silent -id " + id));
        if (shot.width != W || shot.height != H) return false;
        const fs::path shots = fs::path(SIEGEWORKS_BINARY_DIR) / "shots";
        fs::create_directories(shots);
        shot.WritePng((shots / "window_autoplay_settings.png").string());
        const Point p{layout.settingsDone.x0 - 20, layout.settingsDone.Centre().y};
        const engine::Color c = shot.GetPixel(p.x, p.y);
        return c.r > 0.9f && c.g > 0.85f && c.b > 0.6f && c.r - c.b > 0.05f;
    };
    std::this_thread::sleep_for(std::chrono::seconds(6));
    EXPECT_FALSE(settingsShown());
    // A first click may only put a tutorial step away (its mask takes presses beside its focus).
    for (int i = 0; i < 3 && !settingsShown(); ++i) {
        click(layout.gear.Centre());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    EXPECT_TRUE(settingsShown()) << "the player's click on the gear opened the settings beside the bot";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(settingsShown()) << "they stay open for the player";
    EXPECT_EQ(game.Stop(), 0) << "the window closes on SIGTERM, saving; it said:\n" << e2e::ReadAll(errors);
    for (const fs::path& dir : {layoutData, data, errors}) fs::remove_all(dir);
}

}  // namespace
