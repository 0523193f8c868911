#include "core/pool/MonoRecycleItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {

void MonoRecycleItem<void>::OnRecycle(Callback callback) {
    if (callback) _onRecycle.push_back(std::move(callback));
}

void MonoRecycleItem<void>::OnRecycle() {
    for (size_t i = 0; i < _onRecycle.size(); ++i) {
        // Moved out first: the callback may add callbacks, which grows the list under it.
        Callback f = std::move(_onRecycle[i]);
        if (f) f();
    }
    _onRecycle.clear();
}

void MonoRecycleItem<void>::Destroy() {
    if (engine::SceneObject* object = GetSceneObject()) GetWorld().Destroy(object);
}

engine::Transform* MonoRecycleItem2D<void>::rectTransform() {
    if (!_rectTransform) _rectTransform = GetTransform();
    return _rectTransform.Get();
}

}  // namespace BaseFramework
