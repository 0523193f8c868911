#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace engine {
class ComponentRegistry;
}

/// A one-pass sprite animation stepped by the physics step (1/50 s of game time each): a frame
/// whenever at least 1 / mFrame seconds of steps have passed; after the last frame it shows the
/// first again within the same step and stops.
class SingleSequenceFrameAnim : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::vector<std::shared_ptr<engine::Sprite>> Source;  ///< content "Source": the frames
    int mFrame = 12;           ///< content "mFrame": frames per second
    bool playingAnim = true;   ///< content "playingAnim"
    engine::Ref<engine::UIImage> mImg;
    float mCurTime = 0;        ///< seconds until the next frame
    float mSpace = 0;          ///< seconds between frames
    int mIndex = 0;            ///< the next frame

    /// Plays on (true) or holds (false) where it is.
    void PlayOrStop(bool b) { playingAnim = b; }
    /// Stops and destroys its object (at the end of the frame).
    void GODestroy();

    void OnCreate() override;       ///< takes the image
    void OnFixedUpdate() override;  ///< one physics step
};
