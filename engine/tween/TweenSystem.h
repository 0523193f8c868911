#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

/// The values the tween system knows how to read and write on engine objects.
enum class TweenProperty : uint8_t {
    Custom,             ///< a getter and a setter given by code
    Position,           ///< Transform world position
    LocalPosition,      ///< Transform
    LocalPositionY,     ///< Transform
    LocalScale,         ///< Transform
    AnchoredPosition,   ///< UIRect
    AnchoredPositionY,  ///< UIRect
    SizeDelta,          ///< UIRect
    SizeDeltaX,         ///< UIRect
    SliderValue,        ///< Slider
    HorizontalScroll,   ///< ScrollRect normalized position
    VerticalScroll,     ///< ScrollRect normalized position
    GroupAlpha,         ///< CanvasGroup
    GraphicColor,       ///< Graphic
    GraphicAlpha,       ///< Graphic
    FillAmount,         ///< UIImage
    None,               ///< a sequence
};

/// One tween's state. Records are pooled: a completed or killed tween's record is reused by a
/// later one, so steady play makes no allocations per tween.
struct TweenRecord {
    struct Child {
        TweenRecord* record;  // lives as long as the sequence: both go in the same compaction
        float start;
    };
    bool dead = true;
    bool started = false;
    bool paused = false;
    bool inSequence = false;
    bool completedOnce = false;
    TweenProperty property = TweenProperty::None;
    bool hasTarget = false;
    Handle target;
    Vec4 from, to;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    float lastLocal = -1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    int createdFrame = 0;
    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // Sequences.
    bool isSequence = false;
    std::vector<Child> children;
    float intervalEnd = 0;
    float lastPosition = 0;
    int lastLoop = 0;
};

/// The tween engine of one world: advances every tween at the frame's tween stage by the
/// frame's game delta time. A tween made during a frame starts moving at the next frame's tween
/// stage, so it ends `duration` seconds of game time after it was made. A tween whose target
/// object is destroyed stops without calling its completion (so do sequences holding one).
/// Owned by its world (World::Add at the tween stage).
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The tween system of a world, or nullptr.
    static TweenSystem* For(const World& world);
    /// The tween system of the current world, or nullptr.
    static TweenSystem* Current();

    /// A tween of an engine value of `target` towards `to` (the value's components in x, y, z, w).
    Tween Create(TweenProperty property, Object* target, Vec4 to, float duration);
    /// A tween of a value reached through code.
    Tween CreateCustom(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, Vec4 to, float duration);
    /// An empty sequence.
    Sequence CreateSequence();

    /// Kills the tweens animating `target` (and sequences holding one); returns how many.
    int Kill(const Object* target, bool complete = false);
    /// Kills every tween.
    void KillAll(bool complete = false);
    /// Tweens running on their own (a sequence counts once).
    size_t ActiveCount() const;
    /// Records made so far: the pool's size, which stops growing once play is steady.
    size_t RecordCount() const { return _records.Size() + _spare.size(); }

    void Tick(World& world, double dt) override;  ///< advances every tween by dt

private:
    friend class Tween;
    friend class Sequence;
    enum class Step { Running, Done, Lost };

    static bool IsLive(const TweenSystem* system);
    TweenRecord* Resolve(TweenId id);
    TweenRecord& At(TweenId id) const;
    TweenId NewRecord();
    Step Goto(TweenRecord& r, float time);
    Step GotoSequence(TweenRecord& r, float position, int loop);
    Step Children(TweenRecord& r, float target);
    Step Rewind(TweenRecord& r);
    Step Apply(TweenRecord& r, float progress);
    bool Start(TweenRecord& r);
    float LoopLength(const TweenRecord& r) const;
    float FullLength(const TweenRecord& r) const;
    bool Targets(const TweenRecord& r, Handle target) const;
    void KillRecord(TweenRecord& r, bool complete);
    void MarkDead(TweenRecord& r);
    void Call(const std::function<void()>& callback, const char* what);
    void Compact();
    bool AddChild(TweenId sequence, Tween child, float start);

    World& _world;
    uint32_t _serial;
    // Records live on the heap, so that references held across callbacks (which may make new
    // tweens and grow the table) stay good; a finished record's body waits in _spare for reuse.
    SlotMap<std::unique_ptr<TweenRecord>> _records;
    std::vector<std::unique_ptr<TweenRecord>> _spare;
    // In creation order, which is the order tweens advance in; the body is kept beside the id so
    // that the frame's walk needs no look-ups.
    struct Live {
        TweenId id;
        TweenRecord* record;
    };
    std::vector<Live> _active;
    int _updating = 0;
    bool _needsCompact = false;
};

}  // namespace engine
