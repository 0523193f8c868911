// The real game in the test's own process at 540 × 960, drawn offscreen frame by frame: the
// fixture that the screen tests share, with the small measures they take of a picture.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"

namespace e2e {

constexpr double DT = 1.0 / 30.0;
constexpr int W = 540, H = 960;

/// A box of screen pixels, origin bottom-left, half-open.
struct Box {
    int x0, y0, x1, y1;
    int Width() const { return x1 - x0; }
};

/// The screen box a UI rectangle covers.
inline Box BoxOf(engine::Transform* t) {
    engine::Vec3 c[4];
    static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
    return {static_cast<int>(std::floor(c[0].x)), static_cast<int>(std::floor(c[0].y)), static_cast<int>(std::ceil(c[2].x)),
            static_cast<int>(std::ceil(c[2].y))};
}
/// The screen point at the middle of the box a UI rectangle covers (where a finger would press).
inline engine::Vec2 CentreOf(engine::Transform* t) {
    const Box b = BoxOf(t);
    return {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
}
/// True when `inner` lies within `outer`.
inline bool Inside(Box inner, Box outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
inline float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
/// The relative luminance of an sRGB colour, as contrast ratios use it.
inline double RelativeLuminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

/// How a text stands out in a picture: its letter pixels, the ring around them and the contrast
/// ratio between the two (1 to 21; 4.5 reads well).
struct TextContrast {
    int letters = 0, ring = 0;
    double ratio = 1;
};

class OffscreenGame : public ::testing::Test {
protected:
    /// Opens the window (540 × 960 unless told) and the renderer and starts the game on a data
    /// folder of this case's own (the cases run side by side, and a save is one game's at a time).
    void StartGame(int width = W, int height = H) {
        data = std::filesystem::path(SIEGEWORKS_BINARY_DIR) /
               ("e2e_offscreen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data);
        options.dt = DT;
        options.windowWidth = width;
        options.windowHeight = height;
        options.contentDir = SIEGEWORKS_CONTENT_DIR;
        options.dataDir = data.string();
        options.mute = true;
        engine::Screen::SetSize(width, height);
        std::string error;
        window = engine::Window::Open({"e2e", width, height, false}, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = std::make_unique<engine::Renderer>();
        ASSERT_TRUE(renderer->Init(error)) << error;
        session = std::make_unique<GameSession>(options, nullptr, renderer.get());
        ASSERT_TRUE(session->Start());
    }
    void TearDown() override {
        if (session) session->Shutdown();
        session.reset();
        renderer.reset();
        window.reset();
        std::filesystem::remove_all(data);
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / DT)); i < n; ++i) session->Step(DT);
    }
    /// The next frame, also written to build/shots/<name>.png.
    engine::Image Shot(const std::string& name) {
        session->Step(DT);
        engine::Image image = renderer->ReadPixels();
        const std::filesystem::path out = std::filesystem::path(SIEGEWORKS_BINARY_DIR) / "shots";
        std::filesystem::create_directories(out);
        image.WritePng((out / (name + ".png")).string());
        return image;
    }
    static engine::Color At(const engine::Image& image, int x, int y) { return image.GetPixel(x, image.height - 1 - y); }
    /// Mean brightness of a box.
    static float MeanLuma(const engine::Image& image, Box b) {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, b.y0); y < std::min(image.height, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(image.width, b.x1); ++x, ++n) sum += Luma(At(image, x, y));
        return n ? static_cast<float>(sum / n) : 0;
    }
    /// Pixels in a box whose brightness is off the box's corner colour by more than 0.25: the
    /// letters or icons drawn on it.
    static int Marks(const engine::Image& image, Box b) {
        const float ground = Luma(At(image, b.x0 + 1, b.y0 + 1));
        int n = 0;
        for (int y = std::max(0, b.y0 + 1); y < std::min(image.height, b.y1); ++y)
            for (int x = std::max(0, b.x0 + 1); x < std::min(image.width, b.x1); ++x) n += std::abs(Luma(At(image, x, y)) - ground) > 0.25f;
        return n;
    }

    /// The contrast of a text of colour `ink` in a box: its letters are the pixels within 0.12 of
    /// that colour on every channel, the ring the pixels two pixels off a letter (clear of the
    /// blended edge, on the rim when the text has one, else on the ground). The ratio is taken
    /// between the median luminances of the two.
    static TextContrast ContrastOf(const engine::Image& image, Box b, engine::Color ink) {
        b = {std::max(0, b.x0 - 3), std::max(0, b.y0 - 3), std::min(image.width, b.x1 + 3), std::min(image.height, b.y1 + 3)};
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        TextContrast out;
        if (w <= 0 || h <= 0) return out;
        std::vector<char> letter(static_cast<size_t>(w * h), 0);
        std::vector<double> inkL, ringL;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const engine::Color c = At(image, b.x0 + x, b.y0 + y);
                if (std::abs(c.r - ink.r) < 0.12f && std::abs(c.g - ink.g) < 0.12f && std::abs(c.b - ink.b) < 0.12f) {
                    letter[static_cast<size_t>(y * w + x)] = 1;
                    inkL.push_back(RelativeLuminance(c));
                }
            }
        auto near = [&](int x, int y, int r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h && letter[static_cast<size_t>(yy * w + xx)]) return true;
                }
            return false;
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!letter[static_cast<size_t>(y * w + x)] && near(x, y, 2) && !near(x, y, 1))
                    ringL.push_back(RelativeLuminance(At(image, b.x0 + x, b.y0 + y)));
        out.letters = static_cast<int>(inkL.size());
        out.ring = static_cast<int>(ringL.size());
        if (inkL.empty() || ringL.empty()) return out;
        auto median = [](std::vector<double>& v) {
            std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        const double a = median(inkL), r = median(ringL);
        out.ratio = (std::max(a, r) + 0.05) / (std::min(a, r) + 0.05);
        return out;
    }

    /// Expects a text to read at a contrast ratio of at least 4.5 against what is drawn around its
    /// letters in the picture (the figure is printed, so a run shows them all).
    static void ExpectReadable(const engine::Image& image, engine::UIText* text) {
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->GetText());
        const TextContrast c = ContrastOf(image, BoxOf(text->GetTransform()), text->DrawColor(1));
        std::printf("[contrast] %-28s %5.2f:1 (%d letter, %d ring pixels)\n", text->GetText().c_str(), c.ratio, c.letters, c.ring);
        EXPECT_GT(c.letters, 10) << "its letters show in their own colour";
        EXPECT_GE(c.ratio, 4.5) << "it stands out from what surrounds its letters";
    }

    std::filesystem::path data;
    AppOptions options;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameSession> session;
};

}  // namespace e2e
