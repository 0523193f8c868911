/*
 * Runs the scene helper functions against a live engine::World and checks the objects they leave
 * behind. The shared fixture holds the world and a small factory, so a test builds its tree, calls
 * the helpers on raw pointers from that world, then reads the state back. The rectangle tests
 * extend the fixture with a builder for UI rectangles. Removed components and destroyed children
 * are checked only after world.Step, so the tests do not demand that they vanish at once.
 */
#include <gtest/gtest.h>

#include "../core/pool/LogCapture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "ext/BehaviourExtension.h"
#include "ext/ClassExtension.h"
#include "ext/ComponentExtension.h"
#include "ext/ObjectExtension.h"
#include "ext/RectTransformExtension.h"
#include "ext/SceneObjectExtension.h"
#include "ext/TransformExtension.h"

namespace {

using namespace BaseFramework;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Carries a number so that tests can tell one instance from another after a search or a clone.
struct Marker : engine::Behaviour {
    int value = 0;
    static void Register() {
        // The registry is global and outlives a test, so the lookup keeps a second call from
        // adding the type again.
        auto& registry = engine::ComponentRegistry::Global();
        if (!registry.Find(std::type_index(typeid(Marker)))) registry.Add<Marker>("ExtTestMarker").Field("value", &Marker::value);
    }
};
// A second behaviour type, used to reach a Marker through a different component on the same
// object.
struct Other : engine::Behaviour {};

// GoogleTest builds a new fixture for each test, so objects never carry over from one test to the
// next.
class SceneExtension : public ::testing::Test {
protected:
    // Without a parent the object is created with a null parent transform; otherwise it hangs
    // under the parent's transform.
    SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent ? parent->GetTransform() : nullptr);
    }
    engine::World world;
};

TEST_F(SceneExtension, NullObjectsAreLeftAlone) {
    SceneObject* none = nullptr;
    Transform* noTransform = nullptr;
    Marker* noMarker = nullptr;
    // Helpers that return their argument or a search result pass null through, and GetPath gives
    // an empty text.
    EXPECT_EQ(SceneObjectExtension::Active(none), nullptr);
    EXPECT_EQ(SceneObjectExtension::Layer(none, "Fragment"), nullptr);
    EXPECT_EQ(ComponentExtension::Inactive(noMarker), nullptr);
    EXPECT_EQ(BehaviourExtension::Disable(noMarker), nullptr);
    EXPECT_EQ(ObjectExtension::Instantiate(none), nullptr);
    EXPECT_EQ(TransformExtension::FindChild(noTransform), nullptr);
    EXPECT_EQ(TransformExtension::GetPath(noTransform), "");
    EXPECT_EQ(TransformExtension::CopyInfo(noTransform, nullptr), nullptr);
    EXPECT_TRUE(ClassExtension::IsNull(none));
    // These two promise a usable result, so they throw instead of handing null back.
    EXPECT_THROW(SceneObjectExtension::GetComponentNotNull<Marker>(none), NullReferenceError);
    EXPECT_THROW(TransformExtension::GetWordRect(noTransform), NullReferenceError);
    SceneObject* plain = Make("plain");
    // Caught by hand because EXPECT_THROW checks only the type, and the message matters here too.
    // FAIL ends the test if nothing is thrown.
    try {
        TransformExtension::GetWordRect(plain->GetTransform());  // not a UI rectangle
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "[GetWordRect] transform is null");
    }
}

TEST_F(SceneExtension, ActivationLayersAndComponents) {
    testsupport::LogCapture log;
    SceneObject* o = Make("o");
    EXPECT_EQ(SceneObjectExtension::Inactive(o), o);
    EXPECT_FALSE(o->IsActiveSelf());
    SceneObjectExtension::Active(o);
    // The name comes from LayerToName, so the check holds whatever the layer is called.
    SceneObjectExtension::Layer(o, engine::LayerMask::LayerToName(engine::LAYER_FRAGMENT));
    EXPECT_EQ(o->GetLayer(), engine::LAYER_FRAGMENT);
    // The unknown name and the index 32 are both refused: the layer stays as it was, and the two
    // calls account for the two warnings counted below.
    SceneObjectExtension::Layer(o, "NoSuchLayer");
    SceneObjectExtension::Layer(o, 32);
    EXPECT_EQ(o->GetLayer(), engine::LAYER_FRAGMENT);
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning).size(), 2u);

    // The object has no Marker yet, so this call adds one, and the next must find that same
    // instance.
    Marker* m = SceneObjectExtension::GetComponentNotNull<Marker>(o);
    EXPECT_EQ(SceneObjectExtension::GetComponentNotNull<Marker>(o), m);  // not added twice
    Other* other = o->AddComponent<Other>();
    // The call goes through other, but the type argument picks the target: the Marker on the same
    // object is switched off.
    BehaviourExtension::EnableBehaviour<Marker>(other, false);
    EXPECT_FALSE(m->IsEnabled());
    SceneObjectExtension::EnableBehaviour<Marker>(o, true);
    EXPECT_TRUE(m->IsEnabled());
    EXPECT_EQ(ComponentExtension::GetTimerKey(m), std::to_string(m->GetInstanceID()));
    ComponentExtension::RemoveComponent<Marker>(other);
    world.Step(0.1f);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    // The cast to Component hides the static type, so As has to go by the real type of the object:
    // a match gives the pointer, a mismatch gives null.
    EXPECT_EQ(ObjectExtension::As<Other>(static_cast<engine::Component*>(other)), other);
    EXPECT_EQ(ObjectExtension::As<Marker>(static_cast<engine::Component*>(other)), nullptr);
}

TEST_F(SceneExtension, CanvasSorting) {
    testsupport::LogCapture log;
    SceneObject* o = Make("panel");
    Marker* m = o->AddComponent<Marker>();
    EXPECT_EQ(ComponentExtension::ChangeCanvasUnsorting(m), nullptr);  // no canvas: nothing added
    // The object had no canvas, so sorting adds one, while the unsorting call above did not.
    engine::Canvas* canvas = ComponentExtension::ChangeCanvasSorting(m, "Default", 7);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->GetOverrideSorting());
    EXPECT_EQ(canvas->GetSortingOrder(), 7);
    // A second request must reuse the existing canvas rather than add another.
    EXPECT_EQ(ComponentExtension::ChangeCanvasSorting(m, "Overlay", 2), canvas);
    EXPECT_EQ(log.Texts(engine::LogSeverity::Warning).size(), 1u);
    // Unsorting only clears the override; the canvas itself stays and is read on the next line.
    ComponentExtension::ChangeCanvasUnsorting(m);
    EXPECT_FALSE(canvas->GetOverrideSorting());
}

TEST_F(SceneExtension, InstantiateAComponentGivesTheCloneOfThatComponent) {
    // Registers the value field before cloning; the check on markers[0] below expects the 1 to
    // arrive in the clone.
    Marker::Register();
    SceneObject* o = Make("twin");
    o->AddComponent<Marker>()->value = 1;
    // With two components of the same type, a lookup by type alone would give the first. The clone
    // has to match by position: second is at index 1, so the result must be markers[1].
    Marker* second = o->AddComponent<Marker>();
    Marker* clone = ObjectExtension::Instantiate(second);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetSceneObject(), o);
    std::vector<Marker*> markers;
    clone->GetSceneObject()->GetComponents<Marker>(markers);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1], clone);
    EXPECT_EQ(markers[0]->value, 1);
    ObjectExtension::Name(clone, "renamed");
    EXPECT_EQ(clone->GetName(), "renamed");
}

// The tree is root with children a, b and c, and deep under b. Only b (2) and c (3) carry a
// Marker, so typed searches have to skip a.
TEST_F(SceneExtension, ChildrenFindCopyAndDestroy) {
    SceneObject* root = Make("root");
    SceneObject* a = Make("a", root);
    SceneObject* b = Make("b", root);
    SceneObject* c = Make("c", root);
    SceneObject* deep = Make("deep", b);
    b->AddComponent<Marker>()->value = 2;
    c->AddComponent<Marker>()->value = 3;
    Transform* t = root->GetTransform();

    EXPECT_EQ(TransformExtension::FindChild(t), a->GetTransform());
    EXPECT_EQ(TransformExtension::FindChild(t, [](Transform* x) { return x->GetName() == "c"; }), c->GetTransform());
    EXPECT_EQ(TransformExtension::FindChild<Marker>(t)->value, 2);
    EXPECT_EQ(TransformExtension::FindChild<Marker>(t, [](Marker* m) { return m->value == 3; }), c->GetComponent<Marker>());
    EXPECT_EQ(TransformExtension::FindChild(deep->GetTransform()), nullptr);

    // Clears the own flag of a, b and c only. IsActiveSelf ignores the parents, so deep still
    // reports true under an inactive b.
    TransformExtension::SetActiveAllChildren(t, false);
    EXPECT_TRUE(deep->IsActiveSelf());  // not recursive
    // Now a and c are inactive. The typed search for an inactive child still passes over a, which
    // has no Marker, and gives the one on c.
    b->SetActive(true);
    EXPECT_EQ(TransformExtension::FindFirstActiveChild(t), b->GetTransform());
    EXPECT_EQ(TransformExtension::FindFirstInactiveChild<Marker>(t), c->GetComponent<Marker>());
    // The third argument extends the change to grandchildren, so deep is switched off as well.
    TransformExtension::SetActiveAllChildren(t, false, true);
    EXPECT_FALSE(deep->IsActiveSelf());
    EXPECT_EQ(TransformExtension::FindFirstActiveChild(t), nullptr);

    EXPECT_EQ(TransformExtension::GetPath(deep->GetTransform()), "root/b/deep");
    // Moves a behind c, which leaves b as the first child.
    TransformExtension::LastSibling(a->GetTransform());
    EXPECT_EQ(TransformExtension::FindChild(t), b->GetTransform());

    SceneObject* target = Make("target", c);
    // The calls nest because each returns its transform. The single scale number is applied to all
    // three axes.
    TransformExtension::LocalScale(TransformExtension::LocalPositionY(target->GetTransform(), 4), 2.0f);
    SceneObject* copy = Make("copy");
    // The copy starts without a parent and takes over the target's parent along with its local
    // position and scale.
    TransformExtension::CopyInfo(copy->GetTransform(), target->GetTransform());
    EXPECT_EQ(copy->GetTransform()->GetParent(), c->GetTransform());
    EXPECT_EQ(copy->GetTransform()->GetLocalPosition(), Vec3(0, 4, 0));
    EXPECT_EQ(copy->GetTransform()->GetLocalScale(), Vec3(2, 2, 2));
    TransformExtension::Reset(copy->GetTransform());
    EXPECT_EQ(copy->GetTransform()->GetLocalScale(), Vec3::One());

    TransformExtension::DestroyAllChildren(t);
    world.Step(0.1f);
    EXPECT_EQ(t->GetChildCount(), 0);
}

class RectExtension : public SceneExtension {
protected:
    // The scale applies to x and y only; z stays 1. The default pivot puts the position at the
    // centre of the rectangle.
    engine::UIRect* MakeRect(Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}, float scale = 1) {
        SceneObject* o = Make("rect");
        auto* r = o->AddComponent<engine::UIRect>();
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetLocalScale({scale, scale, 1});
        r->SetAnchoredPosition(position);
        return r;
    }
};

TEST_F(RectExtension, WorldRectangleAndPointTests) {
    engine::UIRect* r = MakeRect({100, 200}, {40, 20}, {0.5f, 0.5f}, 2);
    engine::Rect world = TransformExtension::GetWordRect(r);
    // The 40 by 20 size doubled is 80 by 40, centred on (100, 200), so the lower corner is (60,
    // 180).
    EXPECT_EQ(world, engine::Rect(60, 180, 80, 40));
    struct PointCase {
        Vec3 point;
        float scale;
        bool inside;
    };
    // The edge counts as inside. The scale resizes the tested area about the centre: 1.1 gives a
    // width of 88, from x 56 to 144, which takes in 59; 0.1 gives 96 to 104, which leaves out 90;
    // 0 leaves just the centre point.
    for (const PointCase& c : {PointCase{{100, 200, 0}, 1, true}, PointCase{{60, 180, 0}, 1, true},
                               PointCase{{59, 200, 0}, 1, false}, PointCase{{59, 200, 0}, 1.1f, true},
                               PointCase{{90, 200, 0}, 0.1f, false}, PointCase{{100, 200, 0}, 0, true}}) {
        EXPECT_EQ(TransformExtension::IsPositionIn(r, c.point, true, c.scale), c.inside) << c.point.x << " × " << c.scale;
        EXPECT_EQ(TransformExtension::IsPositionIn(r, c.point, false, c.scale), c.inside);  // UI world space is the screen
    }
    EXPECT_EQ(RectTransformExtension::GetWorldSize(r), Vec2(80, 40));
}

TEST_F(RectExtension, CentreFollowsThePivot) {
    engine::UIRect* r = MakeRect({0, 0}, {100, 50}, {0, 1}, 1);
    // Pivot (0, 1) is the top left corner and sits at the origin, so the centre is half the width
    // to the right and half the height down.
    EXPECT_EQ(RectTransformExtension::GetCenterPosition(r), Vec3(50, -25, 0));
    engine::UIRect* other = MakeRect({10, 10}, {10, 10});
    // Measured from the centre of other to the centre of r: (50 - 10, -25 - 10).
    Vec3 rel = RectTransformExtension::RelativePosition(r, other);
    EXPECT_EQ(rel, Vec3(40, -35, 0));
    // Each setter changes one axis; the height 50 and the x position 0 must survive.
    RectTransformExtension::SetSizeWidth(r, 30);
    RectTransformExtension::AnchorPosY(r, 5);
    EXPECT_EQ(r->GetSizeDelta(), Vec2(30, 50));
    EXPECT_EQ(r->GetAnchoredPosition(), Vec2(0, 5));
    TransformExtension::SetSizeDelta(Make("plain")->GetTransform(), {1, 1});  // not a UI rectangle: nothing
}

}  // namespace
