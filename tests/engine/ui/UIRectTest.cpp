/*
 * Checks how a rectangle's size, local position and world corners follow from its anchors, pivot,
 * anchored position and size delta. A table of single-child layouts runs through one parametrised
 * test. The other tests build small trees, from JSON or object by object, then resize a parent,
 * move a child or clone a prototype. Results are read straight back with no frame stepped in
 * between, so a getter called right after a setter must already see the new layout.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Compares each axis by itself. A failure is reported at the lines in here but does not stop the
// calling test, so its later checks still run.
void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// Rows are brace-initialised by position, so the field order must match the columns of the table
// below.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 size;   // expected rectangle size in a 200 × 100 parent (pivot at its centre)
    Vec2 local;  // expected local position of the pivot
};

// UIFixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Layout : public UIFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Along each axis the size is the parent's size times the anchor span, plus the size delta. The
// anchored position is an offset from the point that lies the pivot's share of the way between the
// two anchors.
TEST_P(Layout, PlacesRectInParent) {
    const LayoutCase& c = GetParam();
    SceneObject* parent = world->CreateObject("Parent");
    auto* pr = parent->AddComponent<UIRect>();
    pr->SetSizeDelta({200, 100});
    SceneObject* child = world->CreateObject("Child", pr);
    auto* r = child->AddComponent<UIRect>();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchoredPosition);
    ExpectNear(r->GetSize(), c.size);
    Vec3 local = r->GetLocalPosition();
    ExpectNear({local.x, local.y}, c.local);
    // Reading the placement back through the plain transform gives the same anchored position.
    r->SetLocalPosition(r->GetLocalPosition());
    // Holds only if SetLocalPosition undoes the anchor offset: in the top left row, local (-92,
    // 42) less the anchor point (-100, 50) is (8, -8) again.
    ExpectNear(r->GetAnchoredPosition(), c.anchoredPosition);
}

// The parent spans -100..100 by -50..50 around its pivot. Inset: 200 - 20 = 180 wide and 100 - 10
// = 90 tall. Bottom bar: both anchors lie on the lower edge, so the height is just the delta of 12
// and the pivot sits at -50 + 4 = -46.
INSTANTIATE_TEST_SUITE_P(Table, Layout, ::testing::Values(
    LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {40, 20}, {40, 20}, {10, -5}},
    LayoutCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {0, 0}},
    LayoutCase{"inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {180, 90}, {5, 0}},
    LayoutCase{"top left", {0, 1}, {0, 1}, {0, 1}, {8, -8}, {50, 30}, {50, 30}, {-92, 42}},
    LayoutCase{"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 12}, {200, 12}, {0, -46}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so the readable row names are
        // converted.
        std::string n = info.param.name;
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

// The corner sits at the panel's top right, half the panel's size from its centre: 360 × 260 gives
// (180, 130). Once the root grows, 560 × 460 gives (280, 230), so the change has to travel down
// two levels.
TEST_F(UIFixture, ResizingAParentRelaysOutItsDescendants) {
    SceneObject* root = Build(R"({"name": "Root", "transform": {"type": "UIRect", "sizeDelta": [400, 300]},
        "children": [{"name": "Panel", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [-40, -40]},
            "children": [{"name": "Corner", "transform": {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                                           "pivot": [1, 1], "sizeDelta": [10, 10]}}]}]})");
    UIRect* panel = RectAt(root, "Panel");
    UIRect* corner = RectAt(root, "Panel/Corner");
    ASSERT_TRUE(panel && corner);
    ExpectNear(panel->GetSize(), {360, 260});
    ExpectNear({corner->GetLocalPosition().x, corner->GetLocalPosition().y}, {180, 130});
    root->GetTransform()->GetSceneObject();
    static_cast<UIRect*>(root->GetTransform())->SetSizeDelta({600, 500});
    ExpectNear(panel->GetSize(), {560, 460});
    ExpectNear({corner->GetLocalPosition().x, corner->GetLocalPosition().y}, {280, 230});
    // Only the local position moves with the parent; the authored offset from the anchor must stay
    // as it was.
    ExpectNear(corner->GetAnchoredPosition(), {0, 0});
}

// B's bottom-left corner is (850, -150), so the kept offset puts the child at (860, -130). Back
// under A, whose bottom-left is (-50, -50), that same world point becomes the anchored position
// (910, -80).
TEST_F(UIFixture, ReparentingKeepsLayoutOrWorldPlacementAsAsked) {
    SceneObject* a = world->CreateObject("A");
    auto* ra = a->AddComponent<UIRect>();
    ra->SetSizeDelta({100, 100});
    SceneObject* b = world->CreateObject("B");
    auto* rb = b->AddComponent<UIRect>();
    rb->SetSizeDelta({300, 300});
    rb->SetLocalPosition({1000, 0, 0});
    SceneObject* child = world->CreateObject("Child", ra);
    auto* rc = child->AddComponent<UIRect>();
    rc->SetAnchors({0, 0}, {0, 0});
    rc->SetAnchoredPosition({10, 20});

    // Local values kept: the anchored position stays, the pivot lands on B's bottom-left + (10, 20).
    rc->SetParent(rb, false);
    ExpectNear(rc->GetAnchoredPosition(), {10, 20});
    ExpectNear({rc->GetPosition().x, rc->GetPosition().y}, {1000 - 150 + 10, -150 + 20});

    // World placement kept: the anchored position is worked out again from the new parent.
    Vec3 world0 = rc->GetPosition();
    rc->SetParent(ra, true);
    Vec3 world1 = rc->GetPosition();
    ExpectNear({world1.x, world1.y}, {world0.x, world0.y});
    ExpectNear(rc->GetAnchoredPosition(), {world0.x + 50, world0.y + 50});
}

TEST_F(UIFixture, ClonesUnderAParentKeepTheirAuthoredLayout) {
    SceneObject* root = MakeScreen("[]");
    SceneObject* node = Build(R"({"name": "Node", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                  "sizeDelta": [0, 0]}})");
    // Passing false keeps the zero size delta, so the node fills the canvas and the clone below is
    // measured against the full 750 × 1334.
    node->GetTransform()->SetParent(root->GetTransform(), false);
    LoadContext ctx;
    ctx.resources = &world->GetResources();
    SceneObject* prototype = LoadPrototypeTree(*world, nlohmann::json::parse(R"({"name": "Badge",
        "transform": {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                      "anchoredPosition": [-12, -34], "sizeDelta": [80, 40]}})"), ctx);
    SceneObject* clone = world->Instantiate(*prototype, node->GetTransform());
    auto* r = dynamic_cast<UIRect*>(clone->GetTransform());
    ASSERT_NE(r, nullptr);
    ExpectNear(r->GetAnchoredPosition(), {-12, -34});
    Vec3 corners[4];
    r->GetWorldCorners(corners);
    ExpectNear({corners[2].x, corners[2].y}, {750 - 12, 1334 - 34});  // top-right corner
    world->DestroyAssetTree(prototype);
}

// A misspelt key and a pivot with one number instead of two must both throw, rather than leave a
// default layout unnoticed.
TEST_F(UIFixture, UnknownRectFieldIsAContentError) {
    EXPECT_THROW(Build(R"({"name": "X", "transform": {"type": "UIRect", "anchorMid": [0, 0]}})"), ContentError);
    EXPECT_THROW(Build(R"({"name": "X", "transform": {"type": "UIRect", "pivot": [0]}})"), ContentError);
}

// After the turn and the scale the rect covers x 290..310 and y 200..400 on screen, which puts the
// first two points inside and the last two outside.
TEST_F(UIFixture, ScreenPointsMeetRotatedAndScaledRects) {
    SceneObject* o = world->CreateObject("R");
    auto* r = o->AddComponent<UIRect>();
    r->SetSizeDelta({100, 20});
    r->SetLocalPosition({300, 300, 0});
    r->SetLocalEulerAngles({0, 0, 90});  // now 20 wide and 100 tall on screen
    r->SetLocalScale({2, 1, 1});         // 200 tall
    EXPECT_TRUE(r->ContainsScreenPoint({300, 390}));
    EXPECT_TRUE(r->ContainsScreenPoint({305, 210}));
    EXPECT_FALSE(r->ContainsScreenPoint({340, 300}));
    EXPECT_FALSE(r->ContainsScreenPoint({300, 410}));
    Vec2 local;
    ASSERT_TRUE(r->ScreenPointToLocalPoint({300, 350}, local));
    // The point is 50 up the screen, which is along the rect's own x axis, and the scale of 2
    // halves that to 25.
    ExpectNear(local, {25, 0});
    Vec3 onPlane;
    ASSERT_TRUE(r->ScreenPointToWorldPoint({300, 350}, onPlane));
    ExpectNear({onPlane.x, onPlane.y}, {300, 350});
    // Seen edge-on there is no point on the plane.
    r->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(r->ScreenPointToLocalPoint({300, 300}, local));
}

}  // namespace

// The size delta of (-44, -28) around a centred pivot leaves 22 at the left and right and 14 above
// and below. The text's local position is counted from the panel's pivot, so moving that pivot
// must lay the text out again even when the size stays the same.
TEST_F(UIFixture, StretchedChildOfACloneFollowsItsParentsPivotAndSize) {
    SceneObject* screen = MakeScreen("[]");
    LoadContext ctx;
    ctx.resources = &world->GetResources();
    // A panel whose pivot is not the middle, with words stretched over it inside a padding.
    SceneObject* prototype = LoadPrototypeTree(*world, nlohmann::json::parse(R"({"name": "Panel",
        "transform": {"type": "UIRect", "pivot": [0, 0], "sizeDelta": [200, 60]},
        "children": [{"name": "Text", "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [-44, -28]}}]})"), ctx);
    SceneObject* clone = world->Instantiate(*prototype);  // on its own first, then moved
    clone->GetTransform()->SetParent(screen->GetTransform(), false);
    auto* panel = dynamic_cast<UIRect*>(clone->GetTransform());
    UIRect* text = RectAt(clone, "Text");
    ASSERT_TRUE(panel && text);
    ExpectNear(text->GetAnchoredPosition(), {0, 0});
    struct Change { Vec2 pivot, size, anchoredPosition; };
    // The second and third rows differ only in the pivot, which shows its effect alone.
    for (const Change& c : {Change{{0, 0}, {200, 60}, {0, 0}}, Change{{0, 0}, {320, 90}, {-100, 40}},
                            Change{{1, 1}, {320, 90}, {-100, 40}}, Change{{0.5f, 0.5f}, {150, 50}, {10, 10}}}) {
        panel->SetPivot(c.pivot);
        panel->SetSizeDelta(c.size);
        panel->SetAnchoredPosition(c.anchoredPosition);
        const Rect p = panel->GetWorldRect(), t = text->GetWorldRect();
        ExpectNear({t.x, t.y}, {p.x + 22, p.y + 14});
        ExpectNear({t.width, t.height}, {p.width - 44, p.height - 28});
    }
    world->DestroyAssetTree(prototype);
}
