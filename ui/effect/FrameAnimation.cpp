/*
 * Plays a list of sprites on an image in passes, each pass being one repeating timer registered
 * under the component's instance id. The timer's tick shows a frame and advances the index; its
 * completion counts the pass and either reports the end or calls Play again with the loop interval
 * as the new delay. Refresh stops that timer and restores index, delay and pass count, so a hidden
 * animation starts afresh when it is next activated.
 */
#include "ui/effect/FrameAnimation.h"

#include "core/pool/Errors.h"
#include "core/timer/TimerManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

using BaseFramework::TimerManager;

void FrameAnimation::Register(engine::ComponentRegistry& registry) {
    registry.Add<FrameAnimation>("FrameAnimation")
        .Field("spts", &FrameAnimation::spts)
        .Field("frameRate", &FrameAnimation::frameRate)
        .Field("isAutoPlay", &FrameAnimation::isAutoPlay)
        .Field("loopInterval", &FrameAnimation::loopInterval)
        .Field("delay", &FrameAnimation::delay)
        .Field("loop", &FrameAnimation::loop);
}

void FrameAnimation::OnCreate() {
    if (spts.empty()) throw BaseFramework::ArgumentNullError("spts: [FrameAnimation]" + GetName() + ", sptes is empty");
    _img = GetComponent<engine::UIImage>();
    if (engine::UIImage* img = _img.Get()) img->SetSprite(spts[0]);
    _sptLength = static_cast<int>(spts.size());
    // A rate of 0 or less would divide by zero: such a sheet shows one frame per second.
    _timeSpace = frameRate > 0 ? 1.0f / static_cast<float>(frameRate) : 1.0f;
    // The id must be set before Refresh and Play, which use it to address this component's timer.
    _instanceId = std::to_string(GetInstanceID());
    Refresh();
}

void FrameAnimation::OnEnable() {
    if (isAutoPlay) Play();
}

void FrameAnimation::OnDisable() { Refresh(); }

void FrameAnimation::OnDestroy() {
    if (!_instanceId.empty()) TimerManager::Stop(_instanceId);
}

void FrameAnimation::Refresh() {
    if (!_instanceId.empty()) TimerManager::Stop(_instanceId);
    _curSptIndex = 0;
    _delayTime = delay;
    _loopTime = static_cast<float>(loop);
    if (engine::UIImage* img = _img.Get(); img && !spts.empty()) img->SetSprite(spts[0]);
}

void FrameAnimation::ShowImage(bool on) {
    if (engine::UIImage* img = _img.Get()) img->SetEnabled(on);
}

void FrameAnimation::Play() {
    if (_sptLength == 0) return;  // not created yet (its object has never been active)
    // With a delay pending the image stays hidden until ShowNextSprite enables it on the first
    // tick.
    ShowImage(!(_delayTime > 0));
    _instanceId = std::to_string(GetInstanceID());
    engine::Ref<FrameAnimation> self(this);
    // The timer outlives nothing: the callbacks test the component before touching it.
    TimerManager::Start(
        _instanceId, [self] { if (auto* a = self.Get()) a->ShowNextSprite(); }, _delayTime, _timeSpace, _sptLength,
        [self] { if (auto* a = self.Get()) a->OnOneLoopFinish(); });
}

void FrameAnimation::Pause() { TimerManager::PauseOrResume(_instanceId, true); }
void FrameAnimation::Resume() { TimerManager::PauseOrResume(_instanceId, false); }

void FrameAnimation::ShowNextSprite() {
    if (engine::UIImage* img = _img.Get()) {
        if (!img->IsEnabled()) img->SetEnabled(true);
        img->SetSprite(spts[static_cast<size_t>(_curSptIndex)]);
    }
    // The index wraps before the callback runs, so a listener already reads 0 as the next frame.
    // With 4 frames it goes 0, 1, 2, 3, 0.
    _curSptIndex = (_curSptIndex + 1) % _sptLength;
    if (_curSptIndex == 0 && _onAniLoopOne) _onAniLoopOne();
}

void FrameAnimation::OnOneLoopFinish() {
    // A negative count is left alone and repeats without end. A loop of 3 counts down 2, 1, 0 and
    // finishes after the third pass; a loop of 0 drops to -1 and finishes after one.
    if (_loopTime >= 0) {
        _loopTime -= 1;
        if (_loopTime <= 0) {
            if (_onAniFinish) _onAniFinish();
            return;
        }
    }
    // Replaces the start delay for the following passes, until Refresh puts it back.
    _delayTime = loopInterval;
    Play();
}
