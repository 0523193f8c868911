#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework::UI {

/// A button that flips between two looks on each click: its image's own sprite while active,
/// `inactiveSprite` otherwise.
class TwoStatusButton : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    bool isActive = true;                           ///< content "isActive"
    std::shared_ptr<engine::Sprite> inactiveSprite;  ///< content "inactiveSprite"

    void OnCreate() override;  ///< takes the button and its sprite, listens to its clicks

private:
    void Flip();
    std::shared_ptr<engine::Sprite> _activeSprite;
    engine::Ref<engine::Button> _button;
};

}  // namespace BaseFramework::UI
