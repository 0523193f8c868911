#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

/// A controller field: the content path of a controller asset.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<const AnimatorController>& out, LoadContext& ctx,
                     std::string_view field) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) detail::FieldFail(ctx, field, "expected the content path of an animator controller");
        if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load controllers from");
        auto* asset = ctx.resources->Load<AnimatorControllerAsset>(j.get<std::string>());
        if (!asset) detail::FieldFail(ctx, field, "no animator controller at '" + j.get<std::string>() + "'");
        out = asset->controller;
    }
    static void Copy(const std::shared_ptr<const AnimatorController>& src, std::shared_ptr<const AnimatorController>& dst,
                     const CloneContext&) {
        dst = src;
    }
};

namespace {
// Hops (transitions plus stops at exit times) one Advance may take: a chain of exit-time
// transitions that loops on itself within one frame must not hang the frame.
constexpr int MAX_HOPS = 16;
// Loop passes whose events one step may fire; a step longer than that (a clip far shorter than
// the frame) fires the last passes only.
constexpr long long MAX_WRAPS = 64;
// Normalized times are sums of frame deltas: an exit time counts as reached within this much.
constexpr double EXIT_EPSILON = 1e-9;
const std::string NO_STATE;
}  // namespace

void Animator::Register(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator").Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void Animator::EnsureReady() {
    if (_bound == controller.get()) return;
    // Bindings are resolved once per controller: the animated tree keeps its shape while it plays.
    _bound = controller.get();
    _bindings.clear();
    _firstBinding.clear();
    _state = -1;
    if (!_bound) {
        _triggers.clear();
        return;
    }
    _triggers.assign(_bound->parameters.size(), 0);
    Transform* root = GetTransform();
    for (const AnimatorController::State& state : _bound->states) {
        _firstBinding.push_back(static_cast<uint32_t>(_bindings.size()));
        for (const AnimationCurve& curve : state.clip.curves) {
            Transform* target = curve.path.empty() ? root : root->Find(curve.path);
            if (!target)
                EngineLog::Warning("[Animator] " + root->GetPath() + ": no child '" + curve.path + "' for state '" +
                                   state.name + "'; that curve is skipped");
            _bindings.emplace_back(target);
        }
    }
    EnterState(_bound->defaultState);
}

void Animator::EnterState(int state) {
    _state = state;
    _time = 0;
    _startPending = true;
    ++_stateSerial;
}

void Animator::OnEnable() {
    // A re-enabled animator (a pooled object coming back) starts over, as a fresh one would.
    if (!_bound || _bound != controller.get()) return;
    std::fill(_triggers.begin(), _triggers.end(), 0);
    EnterState(_bound->defaultState);
}

void Animator::SetTrigger(std::string_view name) {
    EnsureReady();
    const int index = _bound ? _bound->FindParameter(name) : -1;
    if (index < 0) {
        EngineLog::Warning("[Animator] " + GetTransform()->GetPath() + ": no parameter '" + std::string(name) + "'");
        return;
    }
    _triggers[static_cast<size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    EnsureReady();
    const int index = _bound ? _bound->FindParameter(name) : -1;
    if (index < 0) {
        EngineLog::Warning("[Animator] " + GetTransform()->GetPath() + ": no parameter '" + std::string(name) + "'");
        return;
    }
    _triggers[static_cast<size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) {
    EnsureReady();
    const int index = _bound ? _bound->FindParameter(name) : -1;
    return index >= 0 && _triggers[static_cast<size_t>(index)] != 0;
}

void Animator::Play(std::string_view state) {
    EnsureReady();
    const int index = _bound ? _bound->FindState(state) : -1;
    if (index < 0) {
        EngineLog::Warning("[Animator] " + GetTransform()->GetPath() + ": no state '" + std::string(state) + "'");
        return;
    }
    EnterState(index);
}

const std::string& Animator::CurrentState() {
    EnsureReady();
    return _state >= 0 ? _bound->states[static_cast<size_t>(_state)].name : NO_STATE;
}

float Animator::NormalizedTime() {
    EnsureReady();
    if (_state < 0) return 0;
    return static_cast<float>(_time / _bound->states[static_cast<size_t>(_state)].clip.length);
}

bool Animator::TryTransition() {
    const AnimatorController::State& state = _bound->states[static_cast<size_t>(_state)];
    const double normalized = _time / state.clip.length;
    for (int index : state.transitions) {
        const AnimatorController::Transition& t = _bound->transitions[static_cast<size_t>(index)];
        if (t.trigger >= 0 && !_triggers[static_cast<size_t>(t.trigger)]) continue;
        if (t.exitTime >= 0 && normalized < t.exitTime - EXIT_EPSILON) continue;
        // The transition that uses a trigger consumes it; a trigger no transition takes stays set.
        if (t.trigger >= 0) _triggers[static_cast<size_t>(t.trigger)] = 0;
        EnterState(t.to);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    EnsureReady();
    if (_state < 0) return;
    Ref<Animator> self(this);
    double remaining = std::max(0.0, static_cast<double>(dt) * speed);
    for (int hop = 0; hop < MAX_HOPS; ++hop) {
        if (_startPending) {
            _startPending = false;
            if (!FireStartEvents()) break;
        }
        if (TryTransition()) continue;
        const AnimatorController::State& state = _bound->states[static_cast<size_t>(_state)];
        const double rate = state.speed;
        if (remaining <= 0 || rate <= 0) break;
        const double target = _time + remaining * rate;
        // Stop at the first exit time this step reaches, so that the transition happens there
        // and the rest of the step plays on in the next state.
        double stopAt = target;
        for (int index : state.transitions) {
            const AnimatorController::Transition& t = _bound->transitions[static_cast<size_t>(index)];
            if (t.exitTime < 0 || (t.trigger >= 0 && !_triggers[static_cast<size_t>(t.trigger)])) continue;
            const double at = t.exitTime * state.clip.length;
            if (at > _time && at < stopAt) stopAt = at;
        }
        const double from = _time;
        _time = stopAt;
        remaining = stopAt < target ? remaining - (stopAt - from) / rate : 0;
        if (!FireEvents(from, stopAt)) break;
    }
    if (!self) return;
    ApplyPose();
}

bool Animator::FireStartEvents() {
    const AnimationClip& clip = _bound->states[static_cast<size_t>(_state)].clip;
    for (const AnimationEventKey& key : clip.events) {
        if (key.time > 0) break;
        if (!Dispatch(key.event)) return false;
    }
    return true;
}

bool Animator::FireEvents(double from, double to) {
    const AnimationClip& clip = _bound->states[static_cast<size_t>(_state)].clip;
    if (clip.events.empty() || to <= from) return true;
    if (!clip.loop) {
        for (const AnimationEventKey& key : clip.events)
            if (key.time > from && key.time <= to && !Dispatch(key.event)) return false;
        return true;
    }
    // Every pass of the playhead over an event fires it once: walk the loop passes the interval
    // (from, to] touches, in order. An event at the clip's end fires at each wrap, as one at 0
    // does (the first pass's 0 fired on entering the state).
    const double length = clip.length;
    long long first = std::max(0LL, static_cast<long long>(std::floor(from / length)) - 1);
    const long long last = static_cast<long long>(std::floor(to / length));
    first = std::max(first, last - MAX_WRAPS);
    for (long long pass = first; pass <= last; ++pass) {
        for (const AnimationEventKey& key : clip.events) {
            const double at = key.time + static_cast<double>(pass) * length;
            if (at > from && at <= to && !Dispatch(key.event)) return false;
        }
    }
    return true;
}

bool Animator::Dispatch(const AnimationEvent& e) {
    Ref<Animator> self(this);
    const uint32_t serial = _stateSerial;
    SceneObject* object = GetSceneObject();
    // By index: a receiver may add components to the object while it is called.
    for (size_t i = 0; i < object->GetComponents().size(); ++i) {
        Component* c = object->GetComponents()[i].get();
        if (c->IsDestroying()) continue;
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
        if (!receiver) continue;
        auto* behaviour = dynamic_cast<Behaviour*>(c);
        if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
        GuardHook(behaviour ? behaviour : this, "OnAnimationEvent", [&] { receiver->OnAnimationEvent(e); });
        if (!self) return false;
    }
    return _stateSerial == serial;
}

void Animator::ApplyPose() {
    const AnimatorController::State& state = _bound->states[static_cast<size_t>(_state)];
    const AnimationClip& clip = state.clip;
    const double length = clip.length;
    const float t = static_cast<float>(clip.loop ? std::fmod(_time, length) : std::min(_time, length));
    const uint32_t first = _firstBinding[static_cast<size_t>(_state)];
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        Transform* target = _bindings[first + i].Get();
        if (!target) continue;
        const AnimationCurve& curve = clip.curves[i];
        const Vec3 v = curve.Evaluate(t);
        switch (curve.property) {
            case CurveProperty::LocalPosition: target->SetLocalPosition(v); break;
            case CurveProperty::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
            case CurveProperty::LocalScale: target->SetLocalScale(v); break;
        }
    }
}

void RegisterAnimationAssetLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AnimatorControllerAsset>(
        {".controller.json", ".controller", ".json"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
            auto text = request.Read();
            if (!text) return nullptr;
            auto asset = std::make_unique<AnimatorControllerAsset>();
            asset->controller = AnimatorController::FromText(*text, request.path);
            return asset;
        });
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
    RegisterAnimationAssetLoaders();
    if (!registry.Has<Animator>()) Animator::Register(registry);
}

}  // namespace engine
