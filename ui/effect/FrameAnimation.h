#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace engine {
class ComponentRegistry;
}

/// A sprite-sheet animation on an image, driven by the timer manager (so by the root object's
/// frame step): each pass shows every frame once, `1 / frameRate` seconds apart, after `delay`
/// (before the first pass) or `loopInterval` (between passes), with the image hidden meanwhile.
class FrameAnimation : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    std::vector<std::shared_ptr<engine::Sprite>> spts;  ///< content "spts": the frames; must not be empty
    int frameRate = 12;        ///< content "frameRate": frames per second
    bool isAutoPlay = true;    ///< content "isAutoPlay": play each time the object is activated
    float loopInterval = 0;    ///< content "loopInterval": seconds hidden between two passes
    float delay = 0;           ///< content "delay": seconds hidden before the first pass
    int loop = 1;              ///< content "loop": passes; negative plays without end, 0 plays one

    /// Starts (or continues) the passes from the current frame.
    void Play();
    void Pause();
    void Resume();
    /// Stops the timer and goes back to the first frame, the first pass and the start delay.
    void Refresh();
    /// Called each time a pass has shown its last frame.
    void SetOnAniLoopOne(std::function<void()> cb) { _onAniLoopOne = std::move(cb); }
    /// Called when the last pass ends (the last frame stays shown).
    void SetOnAniFinish(std::function<void()> cb) { _onAniFinish = std::move(cb); }

    /// The frame that shows next, and the passes still to play (for tests and tools).
    int CurrentIndex() const { return _curSptIndex; }
    float LoopsLeft() const { return _loopTime; }
    engine::UIImage* GetImage() const { return _img.Get(); }

    void OnCreate() override;   ///< throws ArgumentNullError("spts") when there are no frames
    void OnEnable() override;   ///< plays if isAutoPlay
    void OnDisable() override;  ///< Refresh()
    void OnDestroy() override;  ///< stops its timer

private:
    void ShowNextSprite();
    void OnOneLoopFinish();
    void ShowImage(bool on);

    engine::Ref<engine::UIImage> _img;
    int _sptLength = 0;
    std::string _instanceId;
    float _timeSpace = 0;
    float _delayTime = 0;
    float _loopTime = 0;
    int _curSptIndex = 0;
    std::function<void()> _onAniFinish;
    std::function<void()> _onAniLoopOne;
};
