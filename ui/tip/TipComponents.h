#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers NumberTip and TipDialog (after the dialog framework). Calling again does nothing.
void RegisterTipComponents(engine::ComponentRegistry& registry);
