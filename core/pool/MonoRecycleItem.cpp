/*
 * Keeps a pooled scene object's one-shot recycle callbacks, destroys its object through its world
 * and caches its UI transform.
 */
#include "core/pool/MonoRecycleItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {

void MonoRecycleItem<void>::OnRecycle(Callback callback) {
    if (callback) _onRecycle.push_back(std::move(callback));
}

void MonoRecycleItem<void>::OnRecycle() { detail::RunRecycleCallbacks(_onRecycle); }

void MonoRecycleItem<void>::Destroy() {
    if (engine::SceneObject* object = GetSceneObject()) GetWorld().Destroy(object);
}

engine::UIRect* MonoRecycleItem2D<void>::rectTransform() {
    // A plain transform leaves the reference empty, so the cast runs again on each call.
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::UIRect*>(GetTransform());
    return _rectTransform.Get();
}

}  // namespace BaseFramework
