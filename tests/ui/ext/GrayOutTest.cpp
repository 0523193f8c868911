// The grey-out of a piece of UI and the reference-screen position of world points.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "ui/ext/ImageExtension.h"
#include "ui/ext/UtilHelper.h"

using State = ImageExtension::ImageState;
using dialogtest::DialogFixture;

namespace {

// Builds one small button tree, greys it and un-greys it, and maps world points to the 750 x 1334
// reference screen. The grey-out tests apply a state to the whole tree, starting from the button
// or from its face, then compare material, raycast flag and text colour part by part through
// pointers taken once in SetUp. The colour table needs no tree, since the text colour depends only
// on the arguments. The position tests share just the plain dialog fixture and expect results
// measured from the centre of the screen.
class GrayOut : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A bomb-button-like piece: a face, an icon kept in colour, a label, a kept label, and a
        // hidden badge that a grey-out must not touch.
        root = engine::InstantiateFromJson(*world, nlohmann::json::parse(R"({
            "name": "Canvas", "transform": {"type": "UIRect"}, "components": [{"type": "Canvas"}],
            "children": [{"name": "Btn", "transform": {"type": "UIRect"},
                          "components": [{"type": "UIImage", "color": "#30A040"}, {"type": "Button"}],
                          "children": [
                {"name": "Icon", "tag": "NoGray", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}]},
                {"name": "Label", "transform": {"type": "UIRect"},
                 "components": [{"type": "UIText", "text": "Bomb", "color": "#102030"}]},
                {"name": "Keep", "tag": "NoGray", "transform": {"type": "UIRect"},
                 "components": [{"type": "UIText", "text": "x2", "color": "#FF0000"}]},
                {"name": "Badge", "active": false, "transform": {"type": "UIRect"},
                 "components": [{"type": "UIImage"}, {"type": "UIText", "text": "!", "color": "#00FF00"}]}]}]})"));
        btn = root->GetTransform()->Find("Btn")->GetSceneObject();
        face = btn->GetComponent<engine::UIImage>();
        icon = Find<engine::UIImage>("Btn/Icon");
        label = Find<engine::UIText>("Btn/Label");
        keep = Find<engine::UIText>("Btn/Keep");
        badge = Find<engine::UIImage>("Btn/Badge");
        badgeText = Find<engine::UIText>("Btn/Badge");
        // A material of its own lets the tests tell the outcomes apart: a grey-out must leave this
        // very pointer in place, while a return to normal clears it to null. With no material set,
        // an untouched icon and a reset one would look the same.
        iconLook = std::make_shared<engine::Material>("UI/Default");
        icon->SetMaterial(iconLook);
    }
    // The path starts below Canvas and must name an existing child, because the result is
    // dereferenced at once. Inactive children are reached too, as the hidden Badge shows.
    template <typename T>
    T* Find(const char* path) {
        return root->GetTransform()->Find(path)->GetSceneObject()->template GetComponent<T>();
    }

    engine::SceneObject* root = nullptr;
    engine::SceneObject* btn = nullptr;
    engine::UIImage* face = nullptr;
    engine::UIImage* icon = nullptr;
    engine::UIImage* badge = nullptr;
    engine::UIText* label = nullptr;
    engine::UIText* keep = nullptr;
    engine::UIText* badgeText = nullptr;
    std::shared_ptr<engine::Material> iconLook;
};

// The materials are shared, so a second call must give the same pointer. The other tests rely on
// this when they compare a face's material with a new call to GrayMat() or HalfGrayMat().
TEST_F(GrayOut, GreyMaterialsAreCopiesOfTheContentWithTheirFactors) {
    auto gray = UtilHelper::GrayMat();
    auto half = UtilHelper::HalfGrayMat();
    ASSERT_TRUE(gray && half);
    EXPECT_EQ(UtilHelper::GrayMat(), gray) << "made once";
    EXPECT_NE(gray, half);
    EXPECT_EQ(gray->GetShader(), "UI/Gray");
    EXPECT_FLOAT_EQ(gray->GetFloat("_Factor1"), 5);
    EXPECT_FLOAT_EQ(gray->GetFloat("_Factor2"), 0);
    EXPECT_FLOAT_EQ(half->GetFloat("_Factor1"), 4);
    EXPECT_FLOAT_EQ(half->GetFloat("_Factor2"), 0.3f);
}

TEST_F(GrayOut, GreyStopsTouchesAndGreysTextsButNotTheKeptOnes) {
    UtilHelper::UIGrayAndRayCast(btn, State::GRAY, true);
    EXPECT_EQ(face->GetMaterial(), UtilHelper::GrayMat());
    EXPECT_FALSE(face->IsRaycastTarget());
    EXPECT_EQ(icon->GetMaterial(), iconLook) << "tagged NoGray: keeps its look";
    EXPECT_FALSE(icon->IsRaycastTarget()) << "but takes no touches either";
    EXPECT_EQ(label->GetColor(), UtilHelper::txtGrayColor);
    EXPECT_EQ(keep->GetColor(), engine::Color::Hex(0xFF0000));
    // Badge never got a material, so null here means that the grey-out skipped it.
    EXPECT_EQ(badge->GetMaterial(), nullptr) << "inactive objects are left alone";
    EXPECT_TRUE(badge->IsRaycastTarget());
    EXPECT_EQ(badgeText->GetColor(), engine::Color::Hex(0x00FF00));

    // This call passes the image instead of its object, yet it covers the same tree: the icon and
    // the label below change as well.
    UtilHelper::UIGrayAndRayCast(face, State::NORMAL, true);
    EXPECT_EQ(face->GetMaterial(), nullptr);
    EXPECT_TRUE(face->IsRaycastTarget());
    // The NoGray tag protects an image only while greying. Going back to normal clears the icon's
    // own material as well, so iconLook is not restored.
    EXPECT_EQ(icon->GetMaterial(), nullptr);
    EXPECT_TRUE(icon->IsRaycastTarget());
    // The label turns white, not back to its authored #102030, because no normal colour was
    // passed. The tagged text keeps its red in both directions.
    EXPECT_EQ(label->GetColor(), engine::Color::White());
    EXPECT_EQ(keep->GetColor(), engine::Color::Hex(0xFF0000));
}

// With the raycast argument false the touch flag stays as it was. The colour passed last replaces
// the default grey text colour.
TEST_F(GrayOut, HalfGreyKeepsTouchesWithoutRaycastAndTakesGivenColours) {
    const engine::Color given{0.2f, 0.3f, 0.4f, 1};
    UtilHelper::UIGrayAndRayCast(btn, State::HALF_GRAY, false, given);
    EXPECT_EQ(face->GetMaterial(), UtilHelper::HalfGrayMat());
    EXPECT_TRUE(face->IsRaycastTarget());
    EXPECT_EQ(label->GetColor(), given);
}

// Only one of the two input colours counts per row: normalTxt for NORMAL, grayTxt for the two grey
// states.
struct TextColourCase {
    State state;
    engine::Color grayTxt, normalTxt, expected;
};

// An all-zero colour means that none was given. The default is then white for NORMAL and HALF_GRAY
// and txtGrayColor for GRAY, so half grey with a clear grey colour gives white even when the
// normal colour is blue.
TEST(GrayTextColour, ClearColourStandsForTheDefault) {
    const engine::Color clear{0, 0, 0, 0}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const TextColourCase cases[] = {
        {State::NORMAL, clear, clear, engine::Color::White()},
        {State::NORMAL, red, blue, blue},
        {State::HALF_GRAY, clear, blue, engine::Color::White()},
        {State::HALF_GRAY, red, blue, red},
        {State::GRAY, clear, blue, UtilHelper::txtGrayColor},
        {State::GRAY, red, clear, red},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UtilHelper::GrayTextColor(c.state, c.grayTxt, c.normalTxt), c.expected) << static_cast<int>(c.state);
}

// The content root moves before this test asks for a grey material, so the load has to fail. A
// material left over from an earlier test would hide the failure.
TEST_F(GrayOut, MissingGreyMaterialIsReportedAndLeavesTheDefaultLook) {
    world->GetResources().SetRoot(::testing::TempDir());
    ImageExtension::ImageToGray(face, State::GRAY);
    EXPECT_EQ(face->GetMaterial(), nullptr);
    EXPECT_EQ(log.Texts(engine::LogSeverity::Error), std::vector<std::string>{"[UtilHelper] the grey material is missing: Shader/Gray"});
}

// The screen point is in pixels from the bottom-left corner; the reference point is in 750 x 1334
// units from the centre.
struct AnchoredCase {
    engine::Vec2 screen;
    engine::Vec2 reference;
};

class AnchoredPos : public DialogFixture {};

TEST_F(AnchoredPos, UiCameraPointsLandOnTheReferenceScreen) {
    engine::Screen::SetSize(540, 960);
    BaseFramework::UI::DialogRoot::Init();
    Step();
    const AnchoredCase cases[] = {
        {{270, 480}, {0, 0}},
        {{540, 960}, {375, 667}},
        {{0, 0}, {-375, -667}},
        {{405, 240}, {187.5f, -333.5f}},
    };
    for (const auto& c : cases) {
        // A UI object's world position is its screen point.
        engine::Vec2 p = UtilHelper::GetAnchoredPos({c.screen.x, c.screen.y, 0}, true);
        EXPECT_NEAR(p.x, c.reference.x, 0.01f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(p.y, c.reference.y, 0.01f) << c.screen.x << ", " << c.screen.y;
    }
}

TEST_F(AnchoredPos, MainCameraSeesTheWorld) {
    // Without a main camera the result is the zero vector plus one error line, so zero alone does
    // not prove a successful conversion.
    EXPECT_EQ(UtilHelper::GetAnchoredPos({1, 2, 3}, false), (engine::Vec2{0, 0}));
    EXPECT_EQ(log.Texts(engine::LogSeverity::Error).size(), 1u) << "no main camera yet";

    engine::SceneObject* o = world->CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform()->SetPosition({0, 5, -10});
    // The camera looks straight at (0, 1, 0), which puts that point on the view axis and so at the
    // centre of the screen.
    o->GetTransform()->LookAt({0, 1, 0});
    auto* camera = o->AddComponent<engine::Camera>();
    engine::Vec2 centre = UtilHelper::GetAnchoredPos({0, 1, 0}, false);
    EXPECT_NEAR(centre.x, 0, 0.01f);
    EXPECT_NEAR(centre.y, 0, 0.01f);
    // The top-right pixel is taken out to a world point 10 units deep and then converted back. It
    // must land at half the reference size, (375, 667), whatever the depth.
    engine::Vec3 corner = camera->ScreenToWorldPoint({750, 1334, 10});
    engine::Vec2 topRight = UtilHelper::GetAnchoredPos(corner, false);
    EXPECT_NEAR(topRight.x, 375, 0.05f);
    EXPECT_NEAR(topRight.y, 667, 0.05f);
}

}  // namespace
