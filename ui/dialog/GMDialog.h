#pragma once
#include "ui/framework/BaseDialog.h"

namespace engine {
class ComponentRegistry;
}

/// A developer panel with nothing of its own; nothing in the game opens it.
class GMDialog : public BaseFramework::UI::BaseDialog {
public:
    /// Registers the type (no content fields).
    static void Register(engine::ComponentRegistry& registry);
};
