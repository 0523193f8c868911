#pragma once
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
class Sprite;
}  // namespace engine
class PageView;

/// A tab bar over a page view: a tab click pages the view, a page reached by dragging selects
/// its tab. The selected tab grows and lights up. Content: "tbs" (paths of the tab buttons, in
/// their sibling order), "defaultIdx", "normalSize", "selectedSize", "fadeTime", "pageView".
class BottomMenu : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    std::vector<engine::Ref<engine::Button>> tbs;  ///< the tabs, in their sibling order
    int defaultIdx = 2;                   ///< the page shown at start
    int selectedIdx = -1;                 ///< the selected tab, -1 none
    engine::Vec2 normalSize{140, 120};    ///< a tab image's size when not selected
    engine::Vec2 selectedSize{170, 140};  ///< and when selected
    float fadeTime = 0.2f;                ///< seconds of the size change
    engine::Ref<PageView> pageView;       ///< the pages the tabs show
    std::shared_ptr<engine::Sprite> sptNormal;    ///< "btn14"
    std::shared_ptr<engine::Sprite> sptSelected;  ///< "btn13"

    void OnStart() override;  ///< binds the tabs, follows the pages, shows defaultIdx
    /// Selects tab idx (nothing when it is selected already).
    void OnTab_Click(int idx);
    /// The page view reached pageIdx.
    void OnPageChanged(int pageIdx);
    /// Grows and lights tab idx and pages to it.
    void OnBottom_Selected(int idx);
    /// Shrinks and dims tab idx.
    void OnBottom_UnSelected(int idx);

private:
    void Restyle(int idx, engine::Vec2 size, const std::shared_ptr<engine::Sprite>& sprite);
};
