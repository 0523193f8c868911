// A press-and-hold button, a frame animation and a lightning in one layout, drawn offscreen and
// checked by regions of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "ui/UIExtrasFixture.h"
#include "ui/effect/FrameAnimation.h"
#include "ui/effect/UVChainLightning.h"
#include "ui/ext/GraphicExtension.h"
#include "ui/input/ButtonLongPress.h"

using engine::test::GlTestContext;

namespace {

bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
}

std::shared_ptr<engine::Sprite> Solid(engine::Color c) {
    return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(engine::Image::Filled(4, 4, c)));
}

class EffectsPicture : public uiextras::UIExtrasFixture {
protected:
    void SetUp() override {
        std::string why;
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
        UIExtrasFixture::SetUp();
        engine::Screen::SetSize(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        engine::SceneObject* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->clear = engine::ClearMode::SolidColor;
        camera->backgroundColor = BACK;
    }
    engine::Renderer* FixtureRenderer() override { return ctx ? ctx->renderer.get() : nullptr; }
    engine::Image Shot(const char* name) {
        engine::Image image = ctx->renderer->ReadPixels();
        image.WritePng(GlTestContext::ShotPath(name));
        return image;
    }
    /// Pixels of colour `c` inside the screen rectangle (origin bottom-left).
    static int Count(const engine::Image& image, engine::Rect r, engine::Color c) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                n += Near(image.GetPixel(x, image.height - 1 - y), c);
        return n;
    }
    static constexpr engine::Color BACK{0.1f, 0.1f, 0.2f, 1};
    static constexpr engine::Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, YELLOW{1, 1, 0, 1};
    static constexpr engine::Color GREY{0.5f, 0.5f, 0.5f, 1}, ORANGE{1, 0.5f, 0, 1};
    GlTestContext* ctx = nullptr;
};

TEST_F(EffectsPicture, HoldAnimateAndStrike) {
    // The screen is 270 x 480 (canvas scale 1 at this size: the canvas follows the screen).
    engine::SceneObject* root = MakeScreen(R"([
        {"name": "Hold", "transform": {"type": "UIRect", "anchoredPosition": [-60, -140], "sizeDelta": [100, 60]},
         "components": [{"type": "UIImage", "color": "#808080"}, {"type": "ButtonLongPress"}]},
        {"name": "Anim", "transform": {"type": "UIRect", "anchoredPosition": [70, -140], "sizeDelta": [80, 80]},
         "components": [{"type": "UIImage"}]}])");
    // The button turns orange at its first long-press tick.
    auto* hold = root->GetTransform()->Find("Hold")->GetSceneObject();
    ButtonExtension::AddLongPress(hold->GetComponent<ButtonLongPress>(), [&](engine::SceneObject* o, bool normal) {
        if (!normal) GraphicExtension::Color(o->GetComponent<engine::UIImage>(), ORANGE);
    });
    // Red, green, blue at 10 frames per second, once.
    auto* animObject = root->GetTransform()->Find("Anim")->GetSceneObject();
    animObject->SetActive(false);
    auto* anim = animObject->AddComponent<FrameAnimation>();
    anim->spts = {Solid(RED), Solid(GREEN), Solid(BLUE)};
    anim->frameRate = 10;
    animObject->SetActive(true);
    // A lightning across the upper half over a 2 x 2 sheet (red, green / blue, yellow); Loop mode
    // starts at cell 0 (the top-left quarter in texture space: red).
    engine::Image sheet = engine::Image::Filled(2, 2, RED);
    sheet.SetPixel(0, 0, RED);
    sheet.SetPixel(1, 0, GREEN);
    sheet.SetPixel(0, 1, BLUE);
    sheet.SetPixel(1, 1, YELLOW);
    engine::SceneObject* bolt = Build(R"({"name": "Bolt", "components": [
        {"type": "LineRenderer", "startWidth": 0.6, "endWidth": 0.6},
        {"type": "UVChainLightning", "matTextureRows": 2, "matTextureColumns": 2, "animationMode": "Loop",
         "chaosFactor": 0.05, "onceDuration": 0.1, "startPoint": "A", "endPoint": "B"}],
        "children": [{"name": "A", "transform": {"position": [-2.2, 2, 0]}}, {"name": "B", "transform": {"position": [2.2, 2, 0]}}]})");
    auto* line = bolt->GetComponent<engine::LineRenderer>();
    line->GetInstanceMaterial().SetShader("Line");
    line->GetInstanceMaterial().SetMainTexture(
        std::make_shared<engine::Texture>(std::move(sheet), engine::TextureFilter::Nearest));
    bolt->GetComponent<UVChainLightning>()->randomGenerator.seed(3);

    engine::Vec3 c[4];
    static_cast<engine::UIRect*>(hold->GetTransform())->GetWorldCorners(c);
    const engine::Rect holdRect{c[0].x + 4, c[0].y + 4, c[2].x - c[0].x - 8, c[2].y - c[0].y - 8};
    static_cast<engine::UIRect*>(animObject->GetTransform())->GetWorldCorners(c);
    const engine::Rect animRect{c[0].x + 4, c[0].y + 4, c[2].x - c[0].x - 8, c[2].y - c[0].y - 8};
    const engine::Rect boltBand{20, 300, 230, 120};  // y 2 of an orthographic view 10 high: around 336
    const int holdArea = static_cast<int>(holdRect.width * holdRect.height);
    const int animArea = static_cast<int>(animRect.width * animRect.height);

    pointer.Press({holdRect.x + 10, holdRect.y + 10});
    Step();  // first frame: the press, the first animation frame, the first bolt (cell 0)
    engine::Image first = Shot("effects_first");
    EXPECT_GT(Count(first, holdRect, GREY), holdArea * 9 / 10) << "not held long enough yet";
    EXPECT_GT(Count(first, animRect, RED), animArea * 9 / 10) << "frame 0";
    EXPECT_GT(Count(first, boltBand, RED), 150) << "the bolt shows the sheet's first cell";
    EXPECT_EQ(Count(first, boltBand, GREEN), 0);

    Step(4);  // 0.13 s on: the animation's second frame; a new shape every 0.1 s, now cell 1
    engine::Image second = Shot("effects_second");
    EXPECT_GT(Count(second, animRect, GREEN), animArea * 9 / 10) << "frame 1";
    EXPECT_GT(Count(second, boltBand, GREEN), 150) << "the next shape shows the next cell";
    EXPECT_EQ(Count(second, boltBand, RED), 0);

    StepSeconds(0.4f);  // the hold passes 0.5 s; the animation ends on its last frame; shape 6, cell 1
    engine::Image held = Shot("effects_held");
    EXPECT_GT(Count(held, holdRect, ORANGE), holdArea * 9 / 10) << "the long-press tick came";
    EXPECT_GT(Count(held, animRect, BLUE), animArea * 9 / 10) << "the last frame stays";
    EXPECT_GT(Count(held, boltBand, GREEN), 150);
    EXPECT_EQ(Count(held, {0, 0, 270, 250}, RED) + Count(held, {0, 0, 270, 250}, YELLOW), 0)
        << "nothing of the bolt below the upper half";
    pointer.Release();
    Step();
}

}  // namespace
