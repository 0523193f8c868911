/*
 * Runs one appearance of a pooled effect: it is parented, placed and activated, and goes back to
 * its pool when its show time runs out, when it is hidden or when its frame animation ends.
 * OnEnable and OnStart share the first-appearance flag, so that an activation is timed by one of
 * them and not by both. A sequence-frame effect passes its playback calls on to the frame
 * animation it finds.
 */
#include "ui/effect/ExpressionEffect.h"

#include "core/task/CoroutineTaskExtension.h"
#include "core/timer/TimerManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Transform.h"

namespace BaseFramework {

void ExpressionEffect<void>::ShowInWorldPos(engine::Transform* parent, engine::Vec3 worldPos) {
    // The parent is set first, as changing it afterwards would move the object away from the
    // requested world position. Activation comes last, so OnEnable runs with the effect already in
    // place.
    GetTransform()->SetParent(parent, false);
    GetTransform()->SetPosition(worldPos);
    GetSceneObject()->SetActive(true);
}

void ExpressionEffect<void>::ShowInLocalPos(engine::Transform* parent, engine::Vec3 localPos) {
    GetTransform()->SetParent(parent, false);
    GetTransform()->SetLocalPosition(localPos);
    GetSceneObject()->SetActive(true);
}

void ExpressionEffect<void>::ReturnAfterShowTime() {
    CoroutineTaskExtension::Delay(this, showTime)->Do([this] { ReturnToPool(); })->Execute();
}

// The first appearance is timed from the first frame (the object may be made active before it is
// placed); later ones from their activation.
void ExpressionEffect<void>::OnEnable() {
    if (!_isFirstPop && showTime > 0) ReturnAfterShowTime();
}

void ExpressionEffect<void>::OnStart() {
    if (_isFirstPop && showTime > 0) ReturnAfterShowTime();
    // Cleared only after the first appearance has been timed; from now on OnEnable starts the
    // delay.
    _isFirstPop = false;
}

void ExpressionEffect<void>::OnDisable() {
    if (!isAutoRecycleOnDisable() || isRecycled()) return;
    // Pushing inside the deactivation would reparent the object while its hierarchy is changing.
    engine::Ref<ExpressionEffect<>> self(this);
    TimerManager::Start([self] {
        ExpressionEffect<>* item = self.Get();
        // By the next timer pass the effect may be destroyed or already back in its pool; the
        // tests prevent a dangling access and a second push.
        if (item && !item->isRecycled()) item->ReturnToPool();
    });
}

FrameAnimation* FrameAniExpressionEffect<void>::frameAnimation() {
    if (!_frameAnimation) _frameAnimation = GetSceneObject()->GetComponentInChildren<FrameAnimation>(true);
    return _frameAnimation.Get();
}

void FrameAniExpressionEffect<void>::OnCreate() {
    FrameAnimation* animation = frameAnimation();
    if (!animation) throw MissingComponentError(GetName() + ", component <FrameAnimation> not find");
    if (isAutoRecycleOnAniFinish()) animation->SetOnAniFinish([this] { ReturnToPool(); });
}

}  // namespace BaseFramework

void SequenceFrameAnim::Register(engine::ComponentRegistry& registry) {
    auto builder = registry.Add<SequenceFrameAnim>("SequenceFrameAnim");
    RegisterFields(builder);
}

void SequenceFrameAnim::Play() {
    if (FrameAnimation* a = frameAnimation()) a->Play();
}
void SequenceFrameAnim::Pause() {
    if (FrameAnimation* a = frameAnimation()) a->Pause();
}
void SequenceFrameAnim::Resume() {
    if (FrameAnimation* a = frameAnimation()) a->Resume();
}
