/*
 * Draws a small canvas through the real renderer and judges it by the pixels read back, so layout,
 * draw order, group alpha and text are checked together. The UI types are registered first because
 * the JSON names them. Then the render and UI systems join a bare world, a single step draws the
 * frame, and the picture is sampled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../render/GlTestContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIToolkit.h"

using namespace engine;

namespace {

// The whole road: canvas layout, batching, the render system's UI builders and the GPU.
TEST(UIRender, ACanvasReachesTheScreen) {
    REQUIRE_GL(ctx);
    EngineLog::SetEchoToStderr(false);
    RegisterUIToolkit(ComponentRegistry::Global());
    // The canvas is laid out by the screen size, so it has to match the picture or the sampled
    // pixels would fall elsewhere.
    Screen::SetSize(test::GlTestContext::WIDTH, test::GlTestContext::HEIGHT);
    World world;
    world.Add<RenderSystem>(Stage::Render, *ctx->renderer);
    world.Add<UISystem>(Stage::Input);  // joins the render system's UI builders
    InstantiateFromJson(world, nlohmann::json::parse(R"({"name": "Canvas", "transform": {"type": "UIRect"},
        "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Back", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           "components": [{"type": "UIImage", "color": "#ff0000"}]},
          {"name": "Box", "transform": {"type": "UIRect", "sizeDelta": [200, 200]},
           "components": [{"type": "UIImage", "color": "#0000ff"}]},
          {"name": "Hidden", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                            "sizeDelta": [100, 100]},
           "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "UIImage", "color": "#00ff00"}]},
          {"name": "Label", "transform": {"type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                           "sizeDelta": [0, 300]},
           "components": [{"type": "UIText", "text": "WWW", "fontSize": 200, "alignment": "MiddleCenter"}]}]})"));
    world.Step(1.0f / 30);
    Image shot = ctx->renderer->ReadPixels();
    // Written ahead of the colour checks, so the picture is there to look at when one of them
    // fails.
    shot.WritePng(test::GlTestContext::ShotPath("ui_canvas"));
    ASSERT_FALSE(shot.Empty());
    const int w = shot.width, h = shot.height;
    // Box comes after Back among the children, so its blue must cover the red here.
    Color centre = shot.GetPixel(w / 2, h / 2);
    EXPECT_GT(centre.b, 0.9f);
    EXPECT_LT(centre.r, 0.1f);
    Color corner = shot.GetPixel(5, h - 5);  // bottom-left: the faded green box shows nothing
    EXPECT_GT(corner.r, 0.9f);
    EXPECT_LT(corner.g, 0.1f);
    int white = 0;
    // Row 0 is the top, so this scans the top sixth, where the label is anchored. The red behind
    // it fails the green and blue limits, which leaves only glyph pixels to count.
    for (int y = 0; y < h / 6; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = shot.GetPixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    EXPECT_GT(white, 200);  // the label's glyphs
}

}  // namespace
