/*
 * Steps through the sprites once on the fixed update, using a countdown to the next frame, then
 * rests on the first sprite with playback switched off.
 */
#include "ui/effect/SingleSequenceFrameAnim.h"

#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"

void SingleSequenceFrameAnim::Register(engine::ComponentRegistry& registry) {
    registry.Add<SingleSequenceFrameAnim>("SingleSequenceFrameAnim")
        .Field("Source", &SingleSequenceFrameAnim::Source)
        .Field("mFrame", &SingleSequenceFrameAnim::mFrame)
        .Field("playingAnim", &SingleSequenceFrameAnim::playingAnim);
}

void SingleSequenceFrameAnim::OnCreate() { mImg = GetComponent<engine::UIImage>(); }

void SingleSequenceFrameAnim::GODestroy() {
    playingAnim = false;
    GetWorld().Destroy(GetSceneObject());
}

void SingleSequenceFrameAnim::OnFixedUpdate() {
    if (!playingAnim || Source.empty()) return;
    // A rate of 0 or less would divide by zero: one frame per second instead.
    mSpace = mFrame > 0 ? 1.0f / static_cast<float>(mFrame) : 1.0f;
    mCurTime -= GetWorld().GetClock().fixedDeltaTime;
    if (mCurTime > 0) return;
    engine::UIImage* img = mImg.Get();
    if (img) img->SetSprite(Source[static_cast<size_t>(mIndex)]);
    // The countdown restarts in full, without carrying over the overshoot. At 12 frames per second
    // and steps of 0.02 s, 0.0833 s takes five steps, so a frame lasts 0.1 s.
    mCurTime = mSpace;
    ++mIndex;
    if (mIndex >= static_cast<int>(Source.size())) {
        mIndex = 0;
        if (img) img->SetSprite(Source[0]);
        // The countdown keeps its full interval, so a replay through PlayOrStop(true) waits that
        // long before its first frame.
        playingAnim = false;
    }
}
