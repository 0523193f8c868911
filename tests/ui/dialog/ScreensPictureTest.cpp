// The shipped settlement and toast as a person sees them, drawn offscreen and checked by region.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/ToastDialog.h"

using namespace BaseFramework::UI;
using engine::test::GlTestContext;

namespace {

// Opens the shipped toast over a light blue camera background, draws it offscreen and checks
// regions of the picture instead of comparing it with a stored one. The GL context is fetched
// before the base setup so that FixtureRenderer can hand out its renderer. Shot runs a frame and
// reads the pixels, then the test takes the toast's corners from the live UI objects and samples
// inside them.
class ScreensPicture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        std::string why;
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
        DialogFixture::SetUp();
        engine::Screen::SetSize(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        engine::SceneObject* o = world->CreateObject("Main Camera");
        o->SetTag("MainCamera");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->clear = engine::ClearMode::SolidColor;
        camera->backgroundColor = {0.45f, 0.7f, 0.9f, 1};
        // This pointer is static and outlives a test's world, and ShowToast reuses a toast that is
        // still showing. Clearing it makes each test start with a new one.
        ToastDialog::dialog = nullptr;
    }
    engine::Renderer* FixtureRenderer() override { return ctx ? ctx->renderer.get() : nullptr; }
    engine::Image Shot(const char* name) {
        Step();
        engine::Image image = ctx->renderer->ReadPixels();
        image.WritePng(GlTestContext::ShotPath(name));
        return image;
    }
    static float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
    /// Pixels inside a UI object's rectangle whose brightness differs from the rectangle's own
    /// corner colour by more than 0.25: the letters or icons drawn on it.
    static int Marks(const engine::Image& image, engine::Transform* t) {
        // The ground colour is taken one pixel inside the lower left corner, so that spot has to
        // be free of letters. Lighter and darker marks both count, since the difference is taken
        // as an absolute value.
        engine::Vec3 c[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
        // Flips y, because UI corners count from the bottom and picture rows from the top.
        auto at = [&](int x, int y) { return Luma(image.GetPixel(x, image.height - 1 - y)); };
        const float ground = at(static_cast<int>(c[0].x) + 1, static_cast<int>(c[0].y) + 1);
        int n = 0;
        for (int y = static_cast<int>(c[0].y) + 1; y < static_cast<int>(c[2].y); ++y)
            for (int x = static_cast<int>(c[0].x) + 1; x < static_cast<int>(c[2].x); ++x) n += std::abs(at(x, y) - ground) > 0.25f;
        return n;
    }
    GlTestContext* ctx = nullptr;
};

TEST_F(ScreensPicture, AToastShowsItsMessageOnADarkPill) {
    ToastDialog* toast = ToastDialog::ShowToast("Not enough gold!");
    ASSERT_NE(toast, nullptr);
    // Half a second leaves the toast visible but not yet closed, as its slide ends by itself soon
    // after.
    StepSeconds(0.5f);
    engine::Image image = Shot("toast");
    // The corners are read after the shot with no frame in between, so they match where the moving
    // toast was drawn.
    engine::Vec3 c[4];
    static_cast<engine::UIRect*>(toast->moveRoot.Get())->GetWorldCorners(c);
    // Samples 200 pixels left of the centre at mid height. The bare background has a luma of about
    // 0.65, so it would fail the limit of 0.35 if no pill were drawn.
    const engine::Color middle = image.GetPixel(static_cast<int>((c[0].x + c[2].x) / 2) - 200,
                                                image.height - 1 - static_cast<int>((c[0].y + c[2].y) / 2));
    EXPECT_LT(Luma(middle), 0.35f) << "the pill is dark behind the text";
    EXPECT_GT(Marks(image, toast->txtMsg->GetTransform()), 150) << "the message's letters are drawn";
}

}  // namespace
