#pragma once

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework::UI {

/// Registers the screen-fit, input-helper and UI-effect components and the "ScreenSetting" asset
/// loader (after the UI toolkit and the render components, whose types they use). Calling again
/// does nothing.
void RegisterUIEffectsComponents(engine::ComponentRegistry& registry);

}  // namespace BaseFramework::UI
