#pragma once
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace engine {
class ComponentRegistry;
}

/// Put beside a text widget in a layout: fills the text with the language table's text of `key`
/// when the widget is created, and refits the widget's content-size fitter at once.
class LanguageHelper final : public engine::Behaviour {
public:
    /// Registers the component type "LanguageHelper" and its content field "key".
    static void Register(engine::ComponentRegistry& registry);

    std::int32_t key = 0;  ///< content "key": the language table key

    void OnCreate() override;
};
