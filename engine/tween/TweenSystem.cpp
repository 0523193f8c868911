/*
 * Animates values of engine objects over time. Create, CreateCustom and CreateSequence put a
 * record in a table and in the active list; Tick then moves each running top-level record through
 * Goto, which turns elapsed time into a pass and a position and hands that to Apply for one value
 * or to GotoSequence for a timeline of children. Handles hold only an id and look the record up on
 * each call. Records are first marked dead and leave the lists later in Compact, which holds off
 * while an update or callback runs, so references into records stay good meanwhile. Emptied
 * records are pooled for reuse.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// The full length of a tween that loops without end. AddChild and SetLoops keep such tweens out of
// sequences, whose own length must stay finite.
constexpr float ENDLESS = std::numeric_limits<float>::infinity();
// Frame times summed in floats fall a hair short of round numbers: within this, an end is reached.
constexpr float END_SLACK = 1e-5f;

// One counter for every system: a handle never matches a record it was not made for, even one
// of a later system at the same address (whose table hands out the same ids again).
uint32_t g_nextSystemSerial = 1;

// Every property travels as a Vec4 so that one interpolation serves them all. Unused parts are 0
// at both ends and so stay 0; a single float always sits in x, whatever axis it stands for.
Vec4 Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
Vec4 Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 Pack(float v) { return {v, 0, 0, 0}; }
Vec4 Pack(Color c) { return {c.r, c.g, c.b, c.a}; }

// The casts are unchecked: the property decides the type, so whoever makes a tween must pair each
// property with an object of that type.
Vec4 Read(TweenProperty property, Object* o) {
    switch (property) {
        case TweenProperty::Position: return Pack(static_cast<Transform*>(o)->GetPosition());
        case TweenProperty::LocalPosition: return Pack(static_cast<Transform*>(o)->GetLocalPosition());
        case TweenProperty::LocalPositionY: return Pack(static_cast<Transform*>(o)->GetLocalPosition().y);
        case TweenProperty::LocalScale: return Pack(static_cast<Transform*>(o)->GetLocalScale());
        case TweenProperty::AnchoredPosition: return Pack(static_cast<UIRect*>(o)->GetAnchoredPosition());
        case TweenProperty::AnchoredPositionY: return Pack(static_cast<UIRect*>(o)->GetAnchoredPosition().y);
        case TweenProperty::SizeDelta: return Pack(static_cast<UIRect*>(o)->GetSizeDelta());
        case TweenProperty::SizeDeltaX: return Pack(static_cast<UIRect*>(o)->GetSizeDelta().x);
        case TweenProperty::SliderValue: return Pack(static_cast<Slider*>(o)->GetValue());
        case TweenProperty::HorizontalScroll:
            return Pack(static_cast<ScrollRect*>(o)->GetHorizontalNormalizedPosition());
        case TweenProperty::VerticalScroll: return Pack(static_cast<ScrollRect*>(o)->GetVerticalNormalizedPosition());
        case TweenProperty::GroupAlpha: return Pack(static_cast<CanvasGroup*>(o)->GetAlpha());
        case TweenProperty::GraphicColor: return Pack(static_cast<Graphic*>(o)->GetColor());
        case TweenProperty::GraphicAlpha: return Pack(static_cast<Graphic*>(o)->GetColor().a);
        case TweenProperty::FillAmount: return Pack(static_cast<UIImage*>(o)->GetFillAmount());
        case TweenProperty::Custom:
        case TweenProperty::None: break;
    }
    return {};
}

// The counterpart of Read, with the same pairing of property and type; a new property needs a case
// in both.
void Write(TweenProperty property, Object* o, const Vec4& v) {
    switch (property) {
        case TweenProperty::Position: static_cast<Transform*>(o)->SetPosition(v.Xyz()); break;
        case TweenProperty::LocalPosition: static_cast<Transform*>(o)->SetLocalPosition(v.Xyz()); break;
        case TweenProperty::LocalPositionY: {
            auto* t = static_cast<Transform*>(o);
            Vec3 p = t->GetLocalPosition();
            // The new height is in v.x, where Pack puts a lone float. The other two axes are read
            // afresh at each write, so something else may move them while this tween runs.
            t->SetLocalPosition({p.x, v.x, p.z});
            break;
        }
        case TweenProperty::LocalScale: static_cast<Transform*>(o)->SetLocalScale(v.Xyz()); break;
        case TweenProperty::AnchoredPosition: static_cast<UIRect*>(o)->SetAnchoredPosition({v.x, v.y}); break;
        case TweenProperty::AnchoredPositionY: {
            auto* r = static_cast<UIRect*>(o);
            r->SetAnchoredPosition({r->GetAnchoredPosition().x, v.x});
            break;
        }
        case TweenProperty::SizeDelta: static_cast<UIRect*>(o)->SetSizeDelta({v.x, v.y}); break;
        case TweenProperty::SizeDeltaX: {
            auto* r = static_cast<UIRect*>(o);
            r->SetSizeDelta({v.x, r->GetSizeDelta().y});
            break;
        }
        case TweenProperty::SliderValue: static_cast<Slider*>(o)->SetValue(v.x); break;
        case TweenProperty::HorizontalScroll: static_cast<ScrollRect*>(o)->SetHorizontalNormalizedPosition(v.x); break;
        case TweenProperty::VerticalScroll: static_cast<ScrollRect*>(o)->SetVerticalNormalizedPosition(v.x); break;
        case TweenProperty::GroupAlpha: static_cast<CanvasGroup*>(o)->SetAlpha(v.x); break;
        case TweenProperty::GraphicColor: static_cast<Graphic*>(o)->SetColor({v.x, v.y, v.z, v.w}); break;
        case TweenProperty::GraphicAlpha: {
            auto* g = static_cast<Graphic*>(o);
            Color c = g->GetColor();
            // Only the alpha is replaced; the colour is taken as it stands now, so a change of
            // tint during a fade survives.
            c.a = v.x;
            g->SetColor(c);
            break;
        }
        case TweenProperty::FillAmount: static_cast<UIImage*>(o)->SetFillAmount(v.x); break;
        case TweenProperty::Custom:
        case TweenProperty::None: break;
    }
}

}  // namespace

// --- the system ------------------------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : _world(world), _serial(g_nextSystemSerial++) {}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::For(const World& world) { return world.Get<TweenSystem>(); }

TweenSystem* TweenSystem::Current() {
    World* world = World::CurrentOrNull();
    return world ? world->Get<TweenSystem>() : nullptr;
}

// A handle answers only through the current world's system: a system of a world that is gone
// (or not stepping) is never touched, and record serials are unique across systems, so one at a
// reused address cannot match either.
bool TweenSystem::IsLive(const TweenSystem* system) { return system && system == Current(); }

// A dead record may still be in the table until the next Compact; hiding it here makes its handles
// idle from the moment it is marked.
TweenRecord* TweenSystem::Resolve(TweenId id) {
    std::unique_ptr<TweenRecord>* r = _records.Get(id);
    return r && !(*r)->dead ? r->get() : nullptr;
}

// The record of an id known to be in the table (one just made).
TweenRecord& TweenSystem::At(TweenId id) const {
    const std::unique_ptr<TweenRecord>* r = _records.Get(id);
    assert(r);
    return **r;
}

namespace {
constexpr std::size_t SHORT_SEQUENCE = 2;
}  // namespace

// Takes a pooled body when there is one, so each field must be set back here, except the
// callbacks, which Compact has cleared already. The active list keeps a plain pointer to the body:
// moving the unique_ptr into the table does not move the body itself.
TweenId TweenSystem::NewRecord() {
    std::unique_ptr<TweenRecord> body;
    if (!_spare.empty()) {
        body = std::move(_spare.back());
        _spare.pop_back();
    } else {
        body = std::make_unique<TweenRecord>();
        // Room for a short sequence's children (a gold text's two): any record may come back
        // from the spares as a sequence, and it then takes them without growing.
        body->children.reserve(SHORT_SEQUENCE);
    }
    TweenRecord& r = *body;
    r.dead = false;
    r.started = r.paused = r.inSequence = r.completedOnce = r.isSequence = r.hasTarget = false;
    r.property = TweenProperty::None;
    r.target = {};
    r.from = r.to = {};
    r.duration = r.delay = r.elapsed = r.intervalEnd = r.lastPosition = 0;
    r.lastLocal = -1;
    r.loops = 1;
    r.lastLoop = 0;
    r.loopType = LoopType::Restart;
    r.ease = DEFAULT_EASE;
    // Tick passes over a tween in the frame that made it, so its time starts with the following
    // frame.
    r.createdFrame = _world.GetClock().frameCount;
    r.children.clear();
    const TweenId id = _records.Insert(std::move(body));
    _active.push_back({id, &r});
    return id;
}

// Gives an idle handle when there is nothing to animate. The start value is not read here but in
// Start, once the delay is over. A negative duration counts as 0, which ends the tween on its
// first step after the delay.
Tween TweenSystem::Create(TweenProperty property, Object* target, Vec4 to, float duration) {
    if (!target || property == TweenProperty::Custom || property == TweenProperty::None) return {};
    const TweenId id = NewRecord();
    TweenRecord& r = At(id);
    r.property = property;
    r.hasTarget = true;
    r.target = target->GetHandle();
    r.to = to;
    r.duration = std::max(0.0f, duration);
    return Tween(this, id);
}

// Both functions are required, since Start calls the getter and Apply the setter without testing
// them. The tween has no target until SetTarget gives it one, so Kill by target does not find it
// before that.
Tween TweenSystem::CreateCustom(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter, Vec4 to,
                                float duration) {
    if (!getter || !setter) return {};
    const TweenId id = NewRecord();
    TweenRecord& r = At(id);
    r.property = TweenProperty::Custom;
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.to = to;
    r.duration = std::max(0.0f, duration);
    return Tween(this, id);
}

Sequence TweenSystem::CreateSequence() {
    const TweenId id = NewRecord();
    At(id).isSequence = true;
    return Sequence(this, id);
}

// The child's record stays in the active list, but inSequence makes Tick and both kill loops pass
// over it: from here on only its sequence moves or ends it. The sequence keeps a plain pointer to
// the record, which holds because the two are marked dead together.
bool TweenSystem::AddChild(TweenId sequence, Tween child, float start) {
    TweenRecord* seq = Resolve(sequence);
    TweenRecord* c = child._system == this && child._systemSerial == _serial ? Resolve(child._id) : nullptr;
    if (!seq || !c || c == seq) return false;
    // A tween that has begun has already spent time or read its start value, and one record cannot
    // follow two timelines.
    if (c->inSequence || c->started || c->elapsed > 0) {
        EngineLog::Warning("[Tween] a tween already running or in a sequence cannot be placed in another one");
        return false;
    }
    if (c->loops < 0) {
        EngineLog::Warning("[Tween] an endless tween in a sequence plays one pass");
        c->loops = 1;
    }
    c->inSequence = true;
    // Keep the children in start order (stable) so the timeline runs through them in time order.
    auto& kids = seq->children;
    // Searches from the back and stops at an equal start, so ties keep the order of placing. With
    // starts 0, 0.5 and 1, a new child at 0.5 goes to index 2, after the older 0.5.
    size_t at = kids.size();
    while (at > 0 && kids[at - 1].start > start) --at;
    kids.insert(kids.begin() + static_cast<long>(at), {c, std::max(0.0f, start)});
    return true;
}

// The length of one pass, without the record's own delay. For a sequence it is worked out anew on
// each call, so a child's delay or loops may still change after placing. A child at 0.5 with a
// delay of 0.25 and two passes of 1 second ends at 0.5 + 0.25 + 2 = 2.75.
float TweenSystem::LoopLength(const TweenRecord& r) const {
    if (!r.isSequence) return r.duration;
    float end = r.intervalEnd;
    for (const auto& c : r.children) end = std::max(end, c.start + FullLength(*c.record));
    return end;
}

float TweenSystem::FullLength(const TweenRecord& r) const {
    if (r.loops < 0) return ENDLESS;
    // The delay counts once, not per pass, and 0 loops count as one, as in Goto.
    return r.delay + LoopLength(r) * static_cast<float>(std::max(1, r.loops));
}

// Runs once per record, when its delay is over, so a tween sets out from whatever value its target
// has by then. A sequence only resets its timeline; its children read their values as they are
// reached.
bool TweenSystem::Start(TweenRecord& r) {
    if (r.isSequence) {
        r.lastPosition = 0;
        r.lastLoop = 0;
        return true;
    }
    if (r.property == TweenProperty::Custom) {
        r.from = r.getter();
        return true;
    }
    Object* o = ObjectTable::Resolve(r.target);
    if (!o) return false;
    r.from = Read(r.property, o);
    return true;
}

TweenSystem::Step TweenSystem::Apply(TweenRecord& r, float progress) {
    float e = EaseValue(r.ease, progress);
    // The eased value is not clamped, so that back and elastic eases can pass beyond either end.
    Vec4 v{r.from.x + (r.to.x - r.from.x) * e, r.from.y + (r.to.y - r.from.y) * e,
           r.from.z + (r.to.z - r.from.z) * e, r.from.w + (r.to.w - r.from.w) * e};
    if (r.property == TweenProperty::Custom) {
        r.setter(v);
        return Step::Running;
    }
    Object* o = ObjectTable::Resolve(r.target);
    if (!o) return Step::Lost;
    Write(r.property, o, v);
    return Step::Running;
}

// Puts the record at an absolute time, counted from its beginning with the delay included. Tick,
// KillRecord and a parent's Children all come through here. Lost means that a target is gone, and
// it ends the whole top-level tween.
TweenSystem::Step TweenSystem::Goto(TweenRecord& r, float time) {
    if (r.hasTarget && !ObjectTable::Resolve(r.target)) return Step::Lost;
    // Stored before the delay test, because Tick adds to it and the delay would otherwise never
    // run out.
    r.elapsed = time;
    float t = time - r.delay;
    if (t < 0) {
        if (!r.started) return Step::Running;
        t = 0;  // a sequence running backwards into the child's delay
    }
    if (!r.started) {
        if (!Start(r)) return Step::Lost;
        r.started = true;
    }
    const float length = LoopLength(r);
    const int loops = r.loops == 0 ? 1 : r.loops;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    bool done;
    int loop;
    float position;
    // No length means no division by it below: the tween is done at once, even when set to loop
    // without end.
    if (length <= 0) {
        done = true;
        loop = std::max(0, loops - 1);
        position = yoyo && loop % 2 == 1 ? 0 : length;
    } else if (loops > 0 && t >= length * static_cast<float>(loops) - END_SLACK) {
        // Lands exactly on an end, not on the overshoot of the last frame. A yoyo of 2 loops ends
        // in pass 1, which is odd and so runs backwards: position 0, the start values.
        done = true;
        loop = loops - 1;
        position = yoyo && loop % 2 == 1 ? 0 : length;
    } else {
        done = false;
        // For a yoyo with passes of 2 seconds at t = 2.5, the pass is 1 and local is 0.5; odd
        // passes run back, so the position is 2 - 0.5 = 1.5.
        loop = static_cast<int>(std::floor(t / length));
        float local = t - static_cast<float>(loop) * length;
        position = yoyo && loop % 2 == 1 ? length - local : local;
    }
    // A sequence takes seconds and applies its ease itself, while a plain tween takes the fraction
    // of its pass.
    Step s = r.isSequence ? GotoSequence(r, position, loop) : Apply(r, length > 0 ? position / length : 1);
    if (s == Step::Lost) return s;
    // The callback may kill this very tween, so callers look at dead again after Goto returns.
    if (r.onUpdate) Call(r.onUpdate, "update");
    return done ? Step::Done : Step::Running;
}

// Moves a timeline to a position within the given pass. However many passes one step skips, only
// the one that was running is played out, so that its children reach their ends and report
// completion.
TweenSystem::Step TweenSystem::GotoSequence(TweenRecord& r, float position, int loop) {
    const float length = LoopLength(r);
    if (loop != r.lastLoop) {
        // Finish the pass that was running before going on with the new one: a restart runs
        // to the end and rewinds, a yoyo turns round where it is.
        const bool yoyo = r.loopType == LoopType::Yoyo;
        const bool wasBackward = yoyo && r.lastLoop % 2 == 1;
        // An odd yoyo pass was heading for 0, any other for the full length.
        if (Children(r, wasBackward ? 0 : length) == Step::Lost) return Step::Lost;
        if (!yoyo && Children(r, 0) == Step::Lost) return Step::Lost;
        r.lastLoop = loop;
    }
    // The ease bends the timeline as a whole, on top of each child's own ease. If it maps 0.25 to
    // 0.5, a 4 second sequence at position 1 stands at 2.
    float eased = length > 0 ? EaseValue(r.ease, position / length) * length : 0;
    return Children(r, eased);
}

// Brings each child to where the timeline now stands. Running backwards visits them in reverse, so
// where two children animate the same value, the earlier one writes last and its start value is
// what remains.
TweenSystem::Step TweenSystem::Children(TweenRecord& r, float target) {
    const bool forward = target >= r.lastPosition;
    r.lastPosition = target;
    const size_t n = r.children.size();
    for (size_t k = 0; k < n; ++k) {
        // Copied, and the count taken beforehand, because a callback may append to this sequence
        // and move the vector's storage.
        const TweenRecord::Child c = r.children[forward ? k : n - 1 - k];
        TweenRecord& child = *c.record;
        // A callback of an earlier child may have killed the whole sequence, which marks the
        // remaining children too.
        if (child.dead) continue;
        const float full = FullLength(child);
        const float rel = target - c.start;
        // Where the timeline stands for this child: before it, inside it, or past its end (so a
        // tween of no length is still passed, and passed back, like any other).
        const float where = rel < 0 ? -1.0f : (rel >= full - END_SLACK ? full + 1.0f : rel);
        // It has not read its start values yet, so there is nothing to put back.
        if (!child.started && where < 0) continue;
        // A child waiting before its start or past its end is written once, not every frame, and
        // so does not overwrite a later child that animates the same value.
        if (child.started && where == child.lastLocal) continue;
        child.lastLocal = where;
        if (where < 0) {
            // Run back past its start: it shows its start values again.
            child.completedOnce = false;
            if (Rewind(child) == Step::Lost) return Step::Lost;
            continue;
        }
        if (Goto(child, std::min(rel, full)) == Step::Lost) return Step::Lost;
        // Completion is reported only when the end is passed going forward. The flag prevents a
        // second report, and going back inside or before the child clears it, so each new pass
        // reports again.
        if (where > full && forward && !child.completedOnce) {
            child.completedOnce = true;
            if (child.onComplete) Call(child.onComplete, "completion");
        } else if (where <= full) {
            child.completedOnce = false;
        }
    }
    return Step::Running;
}

// Returns a child to its start values. It stays started, so the values first read are kept and a
// repeated pass begins from the same place.
TweenSystem::Step TweenSystem::Rewind(TweenRecord& r) {
    if (r.hasTarget && !ObjectTable::Resolve(r.target)) return Step::Lost;
    r.elapsed = 0;
    Step s = r.isSequence ? GotoSequence(r, 0, 0) : Apply(r, 0);
    if (s != Step::Lost && r.onUpdate) Call(r.onUpdate, "update");
    return s;
}

void TweenSystem::Call(const std::function<void()>& callback, const char* what) {
    // A throwing callback must not take the frame down with it, nor leave the system mid-update.
    ++_updating;
    try {
        callback();
    } catch (const std::exception& e) {
        EngineLog::Exception(std::string("tween ") + what + " callback: " + e.what(), "");
    } catch (...) {
        EngineLog::Exception(std::string("tween ") + what + " callback: unknown exception", "");
    }
    --_updating;
}

// Only marks; Compact does the removal. Children go along, since nothing else would move or end
// them.
void TweenSystem::MarkDead(TweenRecord& r) {
    if (r.dead) return;
    r.dead = true;
    _needsCompact = true;
    for (const auto& c : r.children) MarkDead(*c.record);
}

void TweenSystem::KillRecord(TweenRecord& r, bool complete) {
    if (r.dead) return;
    if (!complete) {
        MarkDead(r);
        return;
    }
    // Jump to the end (an endless tween to the end of its first pass) and report completion.
    float end = r.loops < 0 ? r.delay + LoopLength(r) : FullLength(r);
    int savedLoops = r.loops;
    // With a single pass, Goto takes its end branch. An endless tween with a delay of 0.5 and a
    // length of 2 goes to 2.5 and stops at its end values, a yoyo too, since pass 0 runs forward.
    if (r.loops < 0) r.loops = 1;
    Step s = Goto(r, end);
    r.loops = savedLoops;
    // Its own update callback, called within Goto, may have killed it; then no completion follows.
    if (r.dead) return;
    // Marked before the callback, so that completing or killing the same tween from inside it does
    // nothing.
    MarkDead(r);
    if (s != Step::Lost && r.onComplete) Call(r.onComplete, "completion");
}

// A sequence matches if it has the target itself or if a tween at any depth in it does.
bool TweenSystem::Targets(const TweenRecord& r, Handle target) const {
    if (r.hasTarget && r.target == target) return true;
    for (const auto& c : r.children)
        if (Targets(*c.record, target)) return true;
    return false;
}

// One matching child ends its whole sequence, which counts as one in the result.
int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    Handle handle = target->GetHandle();
    int killed = 0;
    // The size is read each time round, as completion callbacks may add tweens. Those added are
    // visited too, so a new tween on the same target made in such a callback is also killed.
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenRecord& r = *_active[i].record;
        if (r.dead || r.inSequence || !Targets(r, handle)) continue;
        KillRecord(r, complete);
        ++killed;
    }
    Compact();
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenRecord& r = *_active[i].record;
        if (!r.dead && !r.inSequence) KillRecord(r, complete);
    }
    Compact();
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (const Live& live : _active) {
        const TweenRecord& r = *live.record;
        if (!r.dead && !r.inSequence) ++n;
    }
    return n;
}

void TweenSystem::Tick(World& world, double frameDelta) {
    const float dt = static_cast<float>(frameDelta);
    const int frame = world.GetClock().frameCount;
    ++_updating;
    // The count is fixed, so tweens made by callbacks during this tick are left for the next one.
    // The list may grow and move meanwhile, but the records it points to do not.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_active[i].record;
        if (r.dead || r.inSequence || r.paused || r.createdFrame == frame) continue;
        Step s = Goto(r, r.elapsed + dt);
        if (r.dead) continue;  // killed by its own update callback
        if (s == Step::Lost) {
            // The target is gone: the tween ends without calling its completion.
            MarkDead(r);
        } else if (s == Step::Done) {
            MarkDead(r);
            if (r.onComplete) Call(r.onComplete, "completion");
        }
    }
    --_updating;
    Compact();
}

// Closes the gaps in place and keeps the order of the rest. A dead sequence and its children leave
// in the same pass, so no child pointer outlives its record.
void TweenSystem::Compact() {
    if (_updating > 0 || !_needsCompact) return;
    _needsCompact = false;
    size_t out = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const Live live = _active[i];
        TweenRecord& r = *live.record;
        if (!r.dead) {
            _active[out++] = live;
            continue;
        }
        // Back to the pool; the captures of its callbacks go now. The body keeps its buffers for
        // the next tween, and the id goes stale.
        r.getter = nullptr;
        r.setter = nullptr;
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        r.children.clear();
        // The body must be moved out before the erase, or it would go with its slot.
        _spare.push_back(std::move(*_records.Get(live.id)));
        _records.Erase(live.id);
    }
    _active.resize(out);
}

// --- handles ---------------------------------------------------------------------------------

Tween::Tween(TweenSystem* system, TweenId id) : _system(system), _systemSerial(system->_serial), _id(id) {}

// The order of the tests matters: the system may no longer exist, so its serial is read only once
// IsLive has found it to be the current one.
TweenRecord* Tween::Record() const {
    if (!_system || !TweenSystem::IsLive(_system) || _system->_serial != _systemSerial) return nullptr;
    return _system->Resolve(_id);
}

bool Tween::IsActive() const { return Record() != nullptr; }

bool Tween::IsPlaying() const {
    TweenRecord* r = Record();
    return r && !r->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Record()) {
        // Within a sequence, endless becomes one pass, as in AddChild, which keeps the sequence's
        // length finite.
        r->loops = r->inSequence && loops < 0 ? 1 : loops;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Record()) r->delay = std::max(0.0f, seconds);
    return *this;
}

// For a custom tween or a sequence this adds an owner to watch. For a property tween it also
// changes the object written to, which must then be of the type that property needs.
Tween& Tween::SetTarget(const Object* target) {
    if (TweenRecord* r = Record()) {
        r->hasTarget = target != nullptr;
        r->target = target ? target->GetHandle() : Handle{};
    }
    return *this;
}

// There is one callback of each kind; setting another replaces it.
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

// Tick looks at this flag but Children does not, so a tween inside a sequence goes on with the
// sequence.
void Tween::Pause() {
    if (TweenRecord* r = Record()) r->paused = true;
}

void Tween::Play() {
    if (TweenRecord* r = Record()) r->paused = false;
}

void Tween::Kill(bool complete) {
    TweenRecord* r = Record();
    if (!r) return;
    // A tween inside a sequence goes with its sequence; killing it alone would leave a hole.
    if (r->inSequence) {
        EngineLog::Warning("[Tween] a tween inside a sequence is killed with its sequence");
        return;
    }
    _system->KillRecord(*r, complete);
    // Clears the record at once, or leaves it to the end of Tick when called from a callback
    // there.
    _system->Compact();
}

float Tween::Duration() const {
    TweenRecord* r = Record();
    return r ? _system->LoopLength(*r) : 0;
}

float Tween::Elapsed() const {
    TweenRecord* r = Record();
    return r ? r->elapsed : 0;
}

// The place is the end of all that is there, intervals and children's delays and loops included.
// After a 1 second tween and an interval of 0.5, the next one starts at 1.5.
Sequence& Sequence::Append(Tween tween) {
    if (TweenRecord* r = Record()) _system->AddChild(_id, tween, _system->LoopLength(*r));
    return *this;
}

// A time before 0 is taken as 0 by AddChild; a tween it refuses leaves the sequence as it was.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (Record()) _system->AddChild(_id, tween, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // An absolute point on the timeline, not a length: 0.5 added to a sequence of 1 second stores
    // 1.5. LoopLength takes the later of this and the last child's end.
    if (TweenRecord* r = Record()) r->intervalEnd = _system->LoopLength(*r) + std::max(0.0f, seconds);
    return *this;
}

}  // namespace engine
