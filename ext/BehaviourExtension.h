#pragma once
#include "engine/scene/SceneObject.h"

namespace BaseFramework {

/// Operations on behaviours; each does nothing for a null behaviour and returns it.
class BehaviourExtension {
public:
    BehaviourExtension() = delete;

    /// Sets the enabled flag of the T on the behaviour's object, if there is one.
    template <typename T, typename B>
    static B* EnableBehaviour(B* behaviour, bool isEnable) {
        if (!behaviour) return behaviour;
        if (T* other = behaviour->GetSceneObject()->template GetComponent<T>()) other->SetEnabled(isEnable);
        return behaviour;
    }
    /// Sets the behaviour's own enabled flag.
    template <typename B>
    static B* Enable(B* behaviour) {
        if (behaviour) behaviour->SetEnabled(true);
        return behaviour;
    }
    template <typename B>
    static B* Disable(B* behaviour) {
        if (behaviour) behaviour->SetEnabled(false);
        return behaviour;
    }
};

}  // namespace BaseFramework
