#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

/// Frames the battle: the building and every catapult slot of the location in the band of the
/// screen the UI leaves free, from the camera's authored direction. Zooms the orthographic size
/// around that frame with a two-finger pinch (the mouse wheel makes one up), and shakes the
/// camera briefly when asked (explosions).
class CameraController final : public engine::Behaviour {
public:
    /// Where an orthographic camera stands and how much it shows.
    struct Framing {
        float size = 0;           ///< orthographic half-height
        engine::Vec3 position{};  ///< the camera's world position
    };
    /// The smallest orthographic half-height that shows every point inside the band (fractions
    /// of the view's height, 0 bottom, 1 top) and inside the width less `side` on each side
    /// (a fraction of the width), and the position that centres the points there; the camera
    /// keeps its rotation and moves only within its view plane from `from`.
    static Framing Fit(const std::vector<engine::Vec3>& points, engine::Quat rotation, engine::Vec3 from, float aspect,
                       float bandLow, float bandHigh, float side);
    /// The framing's position, backed off along the view where the view's bottom edge would
    /// start less than GROUND_CLEARANCE above the ground (the same picture, nothing clipped).
    static engine::Vec3 Unclipped(const Framing& f, engine::Quat rotation);
    /// World units the view's bottom edge keeps above the ground.
    static constexpr float GROUND_CLEARANCE = 1.0f;
    /// Half extents around a catapult slot that its machine and its swing take up.
    static constexpr float CATAPULT_HALF_WIDTH = 1.2f, CATAPULT_HEIGHT = 2.6f;
    /// Room kept around each fragment's centre.
    static constexpr float FRAGMENT_MARGIN = 0.7f;
    /// Fraction of the width kept clear on each side.
    static constexpr float SIDE_MARGIN = 0.04f;

    static void Register(engine::ComponentRegistry& registry);

    static inline CameraController* Instance = nullptr;  ///< the last controller created
    engine::Vec3 ZoomRange;    ///< content "ZoomRange": x size at zoom 0, y size at zoom 1, z step per frame
    float oldDistance = 0;     ///< finger distance at the previous pinch frame (pixels)
    float newDistance = 0;     ///< finger distance at this pinch frame
    float zoomVal = 1;         ///< 0..1
    float shakeAmplitude = 0.14f;  ///< content "shakeAmplitude": largest offset, world units
    float shakeDuration = 0.25f;   ///< content "shakeDuration": game seconds until the camera is back

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ZoomIn();
    void ZoomOut();
    /// The orthographic size at the current zoom.
    float Size() const { return ZoomRange.x + (ZoomRange.y - ZoomRange.x) * zoomVal; }
    /// Starts (or restarts) a shake that decays to nothing over shakeDuration; the camera then
    /// stands exactly where it stood before. Under reduced motion the camera stays still.
    void Shake();
    /// True while a shake is running.
    bool IsShaking() const { return _shakeLeft > 0; }
    /// The band of the screen the battle is to fill (fractions of the height, 0 bottom): the
    /// room between the upgrade page and the collection bar. The camera is framed again at the
    /// next late update when it changed.
    void SetBand(float low, float high);
    /// The points the frame must show for the current location: its building's fragments where
    /// they stand and boxes around every catapult slot of every formation. Empty without a location.
    static std::vector<engine::Vec3> BattlePoints();
    /// The framed half-height before the pinch zoom (0 until framed).
    float FramedSize() const { return _framedSize; }

private:
    void ApplySize();
    void EndShake();
    void Reframe();

    float _bandLow = 0, _bandHigh = 1;
    bool _hasBand = false;
    const void* _framedBuilding = nullptr;  // the building and the location the frame was made for
    const void* _framedScene = nullptr;
    std::int32_t _framedLocation = -1;
    int _framedWidth = 0, _framedHeight = 0;
    float _framedBandLow = -1, _framedBandHigh = -1;
    float _framedSize = 0;
    bool _hasHome = false;
    engine::Vec3 _home;  // the authored local position the frame moves from

    float _shakeLeft = 0;             // game seconds of the running shake still to go
    engine::Vec3 _restPosition;       // local position to come back to
    std::uint32_t _shakeCount = 0;    // shakes started: picks each shake's direction
};
