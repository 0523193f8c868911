// A dialog as a person sees it: opened over the scene, drawn offscreen, its button clicked through
// the pointer events, and gone again in the next picture.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "ui/DialogFixture.h"

using namespace BaseFramework::UI;
using dialogtest::DialogFixture;
using dialogtest::SampleDialog;
using engine::test::GlTestContext;

namespace {

// Renders a dialog over a plain blue scene into an offscreen GL picture and judges it by the
// colours of chosen pixels, once while it is open and once after its button was clicked. The
// fixture fetches the GL context before the base setup, because FixtureRenderer hands out that
// context's renderer. Shot then runs a frame, reads the pixels back and writes them as a PNG,
// while At and DarkPixels turn UI screen positions into picture positions. The expected colours
// repeat those of the in-memory test layout, so the two must change together.
float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
bool Near(engine::Color a, engine::Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}
::testing::AssertionResult Looks(engine::Color got, engine::Color want, const char* what) {
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both colours.
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

class DialogPicture : public DialogFixture {
protected:
    void SetUp() override {
        std::string why;
        // The context has to be there before DialogFixture::SetUp, as FixtureRenderer returns null
        // while ctx is null. If no context can be made, the fatal assertion ends the setup and
        // googletest skips the test body.
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
        DialogFixture::SetUp();
        // The screen takes the picture's size, so one UI screen unit is one pixel and world
        // corners can be used directly as sampling points.
        engine::Screen::SetSize(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        // The scene behind the UI: a plain blue backdrop.
        engine::SceneObject* o = world->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->clear = engine::ClearMode::SolidColor;
        camera->backgroundColor = SCENE;
        PutLayouts();
    }
    engine::Renderer* FixtureRenderer() override { return ctx ? ctx->renderer.get() : nullptr; }
    // Runs one more frame before reading, so the picture shows the state after the latest changes.
    // Taking a shot therefore also moves tweens and other frame work on by a frame.
    engine::Image Shot(const char* name) {
        Step();
        engine::Image image = ctx->renderer->ReadPixels();
        image.WritePng(GlTestContext::ShotPath(name));
        return image;
    }
    /// The picture's colour at a screen point (origin bottom-left).
    static engine::Color At(const engine::Image& image, engine::Vec2 screen) {
        // Screen y counts up from the bottom but picture rows count down from the top: in a
        // picture 100 pixels high, y 6 reads row 93. There is no bounds check here, so the point
        // should lie on the screen.
        return image.GetPixel(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    }
    /// Pixels within a UI object's rectangle darker than `luma`.
    int DarkPixels(const engine::Image& image, engine::Transform* t, float luma) {
        // Corners 0 and 2 are the lower left and upper right. The loops start one pixel inside the
        // first and stop before the second, which keeps the outer edge out of the count.
        engine::Vec3 c[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
        int n = 0;
        for (int y = static_cast<int>(c[0].y) + 1; y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x) + 1; x < static_cast<int>(c[2].x); ++x)
                n += Luma(At(image, {static_cast<float>(x), static_cast<float>(y)})) < luma;
        return n;
    }

    // Halving this colour gives (0.125, 0.25, 0.375). Even the smallest change, 0.125 in red, is
    // well over Near's tolerance, so a dimmed and an undimmed scene cannot be confused.
    static constexpr engine::Color SCENE{0.25f, 0.5f, 0.75f, 1};
    // These are the layout's #F2E6C8 for the panel and #30A040 for BtnOk, as fractions of 255.
    static constexpr engine::Color PANEL{0xF2 / 255.0f, 0xE6 / 255.0f, 0xC8 / 255.0f, 1};
    static constexpr engine::Color GREEN{0x30 / 255.0f, 0xA0 / 255.0f, 0x40 / 255.0f, 1};
    GlTestContext* ctx = nullptr;
};

TEST_F(DialogPicture, OpenedDialogDimsTheSceneAndGoesWhenItsButtonIsClicked) {
    auto* dialog = DialogManager::Open<SampleDialog>(0);
    ASSERT_NE(dialog, nullptr);
    // The Ref can be asked later whether the dialog still exists, which the raw pointer cannot
    // tell.
    engine::Ref<Dialog> ref(dialog);
    engine::Transform* button = dialog->content->Find("BtnOk");
    engine::Transform* title = dialog->content->Find("Title");
    int clicks = 0;
    // The handler captures locals by reference, which holds because the click is delivered during
    // a Step inside this test.
    ButtonExtension::AddClick(button->GetSceneObject()->GetComponent<engine::Button>(), [&] {
        ++clicks;
        dialog->Close();
    });
    StepSeconds(0.2f);  // past the click guard's first tenth of a second

    engine::Image open = Shot("dialog_open");
    const engine::Vec2 corner{6, 6};
    // The layout's backdrop is black at alpha 0.5, so blending leaves half of each scene channel.
    const engine::Color dimmed{SCENE.r * 0.5f, SCENE.g * 0.5f, SCENE.b * 0.5f, 1};
    EXPECT_TRUE(Looks(At(open, corner), dimmed, "the backdrop dims the scene by half"));
    engine::Vec3 panel[4];
    dialog->content->GetWorldCorners(panel);
    // Four pixels in from the panel's left edge at mid height. The title is 460 wide in a 500 wide
    // panel, which leaves 20 pixels free on each side, so only panel colour is found here.
    const engine::Vec2 panelEdge{panel[0].x + 4, (panel[0].y + panel[2].y) * 0.5f};
    EXPECT_TRUE(Looks(At(open, panelEdge), PANEL, "the panel is drawn over the backdrop"));
    engine::Vec3 face[4];
    static_cast<engine::UIRect*>(button)->GetWorldCorners(face);
    EXPECT_TRUE(Looks(At(open, {face[0].x + 3, face[0].y + 3}), GREEN, "the button's face"));
    // The title colour #203040 has a luma of about 0.18 and the panel about 0.90, so the limit of
    // 0.4 counts letter pixels and not the ground.
    EXPECT_GT(DarkPixels(open, title, 0.4f), 20) << "the title's letters are drawn on the panel";

    pointer.Click(ScreenPointOf(button));
    Step(2);
    EXPECT_EQ(clicks, 1);
    // From here on dialog, button and title point to destroyed objects. The checks below use only
    // panelEdge and face, which were copied out while the dialog was open.
    EXPECT_FALSE(ref) << "the clicked dialog closed and was destroyed";
    EXPECT_FALSE(DialogManager::IsDialogShowing());

    engine::Image closed = Shot("dialog_closed");
    EXPECT_TRUE(Looks(At(closed, corner), SCENE, "the scene shows undimmed"));
    EXPECT_TRUE(Looks(At(closed, panelEdge), SCENE, "no panel is left"));
    EXPECT_TRUE(Looks(At(closed, {face[0].x + 3, face[0].y + 3}), SCENE, "no button is left"));
}

}  // namespace
