#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"

namespace engine {

void Canvas::Register(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::_sortingOrder)
        .Field("overrideSorting", &Canvas::_overrideSorting);
}

// A geometric blend of the two ratios: halfway between a screen twice as wide and one as high is
// a factor of √2, the same whichever way the screen departs from the reference.
float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // A ratio of zero or less has no logarithm, so such sizes give a neutral scale.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float t = Clamp01(match);
    // With a 750x1334 reference, a 1500x5336 screen gives lw = 1 and lh = 2; a match of 0.5 blends
    // them to 1.5, a scale of about 2.83.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * t);
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent()) {
        auto* c = t->GetSceneObject()->GetComponent<Canvas>();
        if (c && c->IsEnabled()) return false;
    }
    return true;
}

const Canvas* Canvas::GetRootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = GetTransform()->GetParent(); t; t = t->GetParent()) {
        auto* c = t->GetSceneObject()->GetComponent<Canvas>();
        // The walk goes on to the top, so the highest enabled canvas wins, not the nearest.
        if (c && c->IsEnabled()) root = c;
    }
    return root;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = GetRootCanvas();
    return root->_scaleFactor;
}

Canvas::RectLayout Canvas::Read(const UIRect& rect) {
    return {rect.GetAnchoredPosition(), rect.GetSizeDelta(), rect.GetLocalScale(), rect.GetLocalRotation()};
}

void Canvas::FitToScreen(int width, int height) {
    auto* rect = dynamic_cast<UIRect*>(GetTransform());
    if (!rect) return;
    if (_fitted && width == _fittedWidth && height == _fittedHeight && Read(*rect) == _fit) return;
    if (!_fitted) _beforeFit = Read(*rect);
    _fitted = true;
    _fittedWidth = width;
    _fittedHeight = height;
    Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    _scaleFactor = ScaleFor(screen, _referenceResolution, _matchWidthOrHeight);
    // Legibility first: no smaller than the screen's smallest UI scale, as long as the reference
    // width still fits across. The canvas is then shorter than its reference in units, so what is
    // anchored to its middle (the battle view between the bars) gives up the room.
    if (_referenceResolution.x > 0) {
        const float floor = std::min(Screen::SmallestUIScale(), screen.x / _referenceResolution.x);
        _scaleFactor = std::max(_scaleFactor, floor);
    }
    rect->SetLocalScale({_scaleFactor, _scaleFactor, _scaleFactor});
    rect->SetLocalRotation(Quat::Identity());
    rect->SetSizeDelta(screen / _scaleFactor);
    Vec2 pivot = rect->GetPivot();
    rect->SetLocalPosition({pivot.x * screen.x, pivot.y * screen.y, 0});
    _fit = Read(*rect);
}

void Canvas::ReleaseFitIfNested() {
    if (!_fitted || IsRootCanvas()) return;
    _fitted = false;
    _fittedWidth = _fittedHeight = 0;
    _scaleFactor = 1;
    auto* rect = dynamic_cast<UIRect*>(GetTransform());
    if (!rect) return;
    // Only what still holds the fit's value goes back: a size or place set since then stays.
    if (rect->GetLocalScale() == _fit.scale) rect->SetLocalScale(_beforeFit.scale);
    if (rect->GetLocalRotation() == _fit.rotation) rect->SetLocalRotation(_beforeFit.rotation);
    if (rect->GetSizeDelta() == _fit.sizeDelta) rect->SetSizeDelta(_beforeFit.sizeDelta);
    if (rect->GetAnchoredPosition() == _fit.anchoredPosition) rect->SetAnchoredPosition(_beforeFit.anchoredPosition);
}

void Canvas::ReleaseNestedFits(const World& world) {
    for (Component* c : world.ComponentsOfExactType<Canvas>()) {
        auto* canvas = static_cast<Canvas*>(c);
        if (canvas->_fitted && !canvas->IsDestroying()) canvas->ReleaseFitIfNested();
    }
}

void Canvas::OnCreate() {
    if (!dynamic_cast<UIRect*>(GetTransform())) GetSceneObject()->AddComponent<UIRect>();
}

void Canvas::OnEnable() {
    if (IsRootCanvas())
        FitToScreen(Screen::Width(), Screen::Height());
    else
        ReleaseFitIfNested();
}

}  // namespace engine
