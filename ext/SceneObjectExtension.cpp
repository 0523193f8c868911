/*
 * Switches a scene object on or off and assigns its layer by number or by name. The object passed
 * in is always returned, null included, so calls can be chained. A refused layer is logged and
 * leaves the object's current one in place.
 */
#include "ext/SceneObjectExtension.h"

#include <string>

#include "core/log/Log.h"
#include "engine/scene/Layers.h"

namespace BaseFramework {

engine::SceneObject* SceneObjectExtension::Active(engine::SceneObject* object) {
    if (object) object->SetActive(true);
    return object;
}

engine::SceneObject* SceneObjectExtension::Inactive(engine::SceneObject* object) {
    if (object) object->SetActive(false);
    return object;
}

engine::SceneObject* SceneObjectExtension::Layer(engine::SceneObject* object, int layer) {
    if (!object) return object;
    // A layer outside the 32 would make every layer-mask test on the object undefined.
    if (layer < 0 || layer > 31) {
        Log::W(TAG, "Layer {0} of {1} is not in 0..31", layer, object->GetName());
        return object;
    }
    object->SetLayer(layer);
    return object;
}

engine::SceneObject* SceneObjectExtension::Layer(engine::SceneObject* object, std::string_view layerName) {
    if (!object) return object;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // A negative number marks an unknown name; 0 is a valid layer and passes.
    if (layer < 0) {
        Log::W(TAG, "No layer is named \"{0}\"", std::string(layerName));
        return object;
    }
    object->SetLayer(layer);
    return object;
}

}  // namespace BaseFramework
