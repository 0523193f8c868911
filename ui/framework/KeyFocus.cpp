#include "ui/framework/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace BaseFramework::UI {

namespace {

using engine::KeyCode;

// The shift keys by their numbers (as the platform numbers them).
constexpr KeyCode LEFT_SHIFT = static_cast<KeyCode>((1 << 30) | 225);
constexpr KeyCode RIGHT_SHIFT = static_cast<KeyCode>((1 << 30) | 229);

// Buttons on one row of the reading order lie within this many pixels of height of each other.
constexpr float ROW_TOLERANCE = 12;

bool Middle(engine::Button* button, engine::Vec2& out) {
    auto* rect = dynamic_cast<engine::UIRect*>(button->GetTransform());
    if (!rect) return false;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    out = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

// A tap on the button's middle would reach it: the same test the game's keys make.
bool ReachableNow(engine::UISystem& ui, engine::Button* button) {
    if (!button || !button->GetSceneObject()->IsActiveInHierarchy() || !button->IsInteractable()) return false;
    engine::Vec2 m;
    if (!Middle(button, m)) return false;
    if (m.x < 0 || m.y < 0 || m.x >= static_cast<float>(engine::Screen::Width()) ||
        m.y >= static_cast<float>(engine::Screen::Height()))
        return false;
    return ui.ClickTargetAt(m) == button->GetSceneObject();
}

// Where a UI rectangle stands on the screen, in pixels.
engine::Rect ScreenBox(const engine::UIRect& rect) {
    engine::Vec3 c[4];
    rect.GetWorldCorners(c);
    return engine::Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
}

bool Under(const engine::Transform* t, const engine::Transform* ancestor) {
    for (; t; t = t->GetParent())
        if (t == ancestor) return true;
    return false;
}

// The vertical scroll view whose content holds the button, or nullptr.
engine::ScrollRect* ListOf(engine::Button* button) {
    for (engine::Transform* t = button->GetTransform()->GetParent(); t; t = t->GetParent())
        if (auto* scroll = t->GetSceneObject()->GetComponent<engine::ScrollRect>())
            if (scroll->IsEnabled() && scroll->IsVertical() && scroll->GetContent() && scroll->GetViewport() &&
                Under(button->GetTransform(), scroll->GetContent()))
                return scroll;
    return nullptr;
}

// A button scrolled out of its list's view is a scroll away: it counts when it is shown and
// usable, lies across the view's width, and a tap on the view's middle would land in the list.
bool ScrolledAway(engine::UISystem& ui, engine::Button* button) {
    if (!button || !button->GetSceneObject()->IsActiveInHierarchy() || !button->IsInteractable()) return false;
    engine::ScrollRect* list = ListOf(button);
    engine::Vec2 m;
    if (!list || !Middle(button, m)) return false;
    const engine::Rect view = ScreenBox(*list->GetViewport());
    if (m.x < view.XMin() || m.x > view.XMax() || (m.y >= view.YMin() && m.y <= view.YMax())) return false;
    const engine::Vec2 middle{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
    std::vector<engine::RaycastResult> hits;
    return ui.Raycast(middle, hits) && Under(hits.front().object->GetTransform(), list->GetTransform());
}

// Moves the list so that the whole button shows in its view (the nearer edge first).
void ScrollIntoView(engine::Button* button) {
    engine::ScrollRect* list = ListOf(button);
    auto* rect = dynamic_cast<engine::UIRect*>(button->GetTransform());
    if (!list || !rect) return;
    engine::UIRect* viewport = list->GetViewport();
    engine::UIRect* content = list->GetContent();
    const engine::Rect view = ScreenBox(*viewport), box = ScreenBox(*rect);
    float shift = 0;  // pixels the content moves up
    if (box.YMax() > view.YMax()) shift = view.YMax() - box.YMax();
    else if (box.YMin() < view.YMin()) shift = view.YMin() - box.YMin();
    const float pixels = view.height, units = viewport->GetRect().height;
    if (shift == 0 || !(pixels > 0) || !(units > 0)) return;
    const engine::Vec2 at = content->GetAnchoredPosition();
    content->SetAnchoredPosition({at.x, at.y + shift * units / pixels});
    list->StopMovement();
    // Never past the content's ends, where the spring would pull it back off the button.
    list->SetVerticalNormalizedPosition(std::clamp(list->GetVerticalNormalizedPosition(), 0.0f, 1.0f));
}

}  // namespace

std::vector<engine::Button*> KeyFocus::Reachable(engine::World& world) {
    std::vector<engine::Button*> out;
    engine::UISystem* ui = engine::UISystem::For(world);
    if (!ui) return out;
    std::vector<engine::Button*> all;
    world.FindObjectsOfType(all);
    for (engine::Button* b : all)
        if (ReachableNow(*ui, b) || ScrolledAway(*ui, b)) out.push_back(b);
    // Reading order: the screen's y grows upwards, so higher rows come first.
    auto key = [](engine::Button* b) {
        engine::Vec2 m;
        Middle(b, m);
        return m;
    };
    std::sort(out.begin(), out.end(), [&](engine::Button* a, engine::Button* b) {
        const engine::Vec2 ma = key(a), mb = key(b);
        if (std::abs(ma.y - mb.y) > ROW_TOLERANCE) return ma.y > mb.y;
        if (ma.x != mb.x) return ma.x < mb.x;
        return a->GetSceneObject()->GetInstanceID() < b->GetSceneObject()->GetInstanceID();
    });
    return out;
}

void KeyFocus::FocusOn(engine::World& world, engine::Button* button) {
    _focused = button;
    engine::SceneObject* ring = _ring.Get();
    if (!button) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) {
        engine::SceneObject* layout = world.GetResources().LoadPrototype(RING_PATH);
        if (!layout) return;
        ring = world.Instantiate(*layout, button->GetTransform());
        _ring = ring;
    }
    // Laid over the button as its last child: it follows the button and is drawn over its face.
    ring->GetTransform()->SetParent(button->GetTransform(), false);
    ring->GetTransform()->SetAsLastSibling();
    if (auto* rect = dynamic_cast<engine::UIRect*>(ring->GetTransform())) rect->SetAnchoredPosition({0, 0});
    ring->GetTransform()->SetLocalScale({1, 1, 1});
    ring->SetActive(true);
}

bool KeyFocus::HandleKeys(engine::World& world) {
    engine::UISystem* ui = engine::UISystem::For(world);
    if (!ui) return false;
    if (engine::Button* focused = _focused.Get(); focused && !ReachableNow(*ui, focused) && !ScrolledAway(*ui, focused))
        FocusOn(world, nullptr);
    else if (!focused && _ring) FocusOn(world, nullptr);
    if (engine::Input::GetKeyDown(KeyCode::Tab)) {
        const std::vector<engine::Button*> order = Reachable(world);
        if (!order.empty()) {
            const bool back = engine::Input::GetKey(LEFT_SHIFT) || engine::Input::GetKey(RIGHT_SHIFT);
            const auto at = std::find(order.begin(), order.end(), _focused.Get());
            const long n = static_cast<long>(order.size());
            long i = at == order.end() ? (back ? n - 1 : 0) : (at - order.begin()) + (back ? -1 : 1);
            i = (i % n + n) % n;
            FocusOn(world, order[static_cast<size_t>(i)]);
            ScrollIntoView(order[static_cast<size_t>(i)]);
        }
    }
    engine::Button* focused = _focused.Get();
    if (!focused || !(engine::Input::GetKeyDown(KeyCode::Return) || engine::Input::GetKeyDown(KeyCode::KeypadEnter)))
        return false;
    engine::Vec2 m;
    if (!Middle(focused, m)) return false;
    ui->ClickAt(m);
    return true;
}

}  // namespace BaseFramework::UI
