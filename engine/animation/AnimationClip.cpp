/*
 * Builds animation clips from JSON and samples their curves at a given time. AnimationClip::Parse
 * reads the clip's own fields and its events, and hands each entry of "curves" to ParseCurve. A
 * field path grows on the way down, so that a failure names the exact spot in the data. The
 * parsing code relies on ctx.Fail not returning: the lines after a failed check use the value as
 * if the check had passed. Parsing also leaves each curve with at least one key and its keys in
 * time order, and AnimationCurve::Evaluate depends on that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationContent.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

namespace detail {

std::string SubField(const std::string& field, std::string_view key) {
    // At the root the field is empty and the key stands alone, without a leading point. Deeper
    // down the parts are joined: "curves[2]" and "keys" give "curves[2].keys".
    return field.empty() ? std::string(key) : field + "." + std::string(key);
}

std::string Indexed(const std::string& field, size_t index) { return field + "[" + std::to_string(index) + "]"; }

void CheckFields(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
                 std::initializer_list<std::string_view> known) {
    if (!j.is_object()) ctx.Fail(field, "expected an object");
    // Optional fields are simply skipped when absent, so a misspelt one would silently leave its
    // default in place. Refusing unknown keys turns that into an error.
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (std::find(known.begin(), known.end(), key) == known.end())
            ctx.Fail(SubField(field, key), "unknown field");
    }
}

float ReadNumber(const nlohmann::json& j, const LoadContext& ctx, const std::string& field) {
    // Integers count as numbers here, so 1 and 1.0 are both accepted.
    if (!j.is_number()) ctx.Fail(field, "expected a number");
    float value = 0;
    if (!engine::detail::NumberAs(j, value)) ctx.Fail(field, "the number is out of range");
    return value;
}

std::string ReadText(const nlohmann::json& j, const LoadContext& ctx, const std::string& field) {
    if (!j.is_string()) ctx.Fail(field, "expected a text");
    return j.get<std::string>();
}

}  // namespace detail

namespace {

// Hermite with zero tangents at both keys: the value eases out of one key and into the next,
// never overshooting them (a scale never goes negative, an arm never swings past its keys).
float Ease(float u, CurveInterpolation mode) {
    // Expects u from 0 to 1. Smooth maps 0.25 to 0.0625 * 2.5 = 0.15625 and leaves 0, 0.5 and 1
    // where they are.
    return mode == CurveInterpolation::Smooth ? u * u * (3.0f - 2.0f * u) : u;
}

CurveProperty ParseProperty(const nlohmann::json& j, const LoadContext& ctx, const std::string& field) {
    std::string name = detail::ReadText(j, ctx, field);
    if (name == "localPosition") return CurveProperty::LocalPosition;
    if (name == "localEulerAngles") return CurveProperty::LocalEulerAngles;
    if (name == "localScale") return CurveProperty::LocalScale;
    ctx.Fail(field, "unknown property '" + name + "' (expected localPosition, localEulerAngles or localScale)");
}

AnimationCurve ParseCurve(const nlohmann::json& j, const LoadContext& ctx, const std::string& field) {
    using detail::SubField;
    detail::CheckFields(j, ctx, field, {"path", "property", "keys", "interpolation"});
    AnimationCurve curve;
    if (auto it = j.find("path"); it != j.end()) curve.path = detail::ReadText(*it, ctx, SubField(field, "path"));
    // The presence test has to come before j["property"]: on a const json, operator[] must not be
    // given a key that is absent.
    if (!j.contains("property")) ctx.Fail(SubField(field, "property"), "missing");
    curve.property = ParseProperty(j["property"], ctx, SubField(field, "property"));
    if (auto it = j.find("interpolation"); it != j.end()) {
        std::string mode = detail::ReadText(*it, ctx, SubField(field, "interpolation"));
        if (mode == "linear")
            curve.interpolation = CurveInterpolation::Linear;
        else if (mode == "smooth")
            curve.interpolation = CurveInterpolation::Smooth;
        else
            ctx.Fail(SubField(field, "interpolation"), "unknown interpolation '" + mode + "' (expected linear or smooth)");
    }
    const std::string keysField = SubField(field, "keys");
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        ctx.Fail(keysField, "expected a list of at least one [time, x, y, z]");
    for (size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        // A bad time or component is reported under the key's index, such as "keys[3]", not under
        // its place within the four numbers.
        const std::string kf = detail::Indexed(keysField, i);
        if (!k.is_array() || k.size() != 4) ctx.Fail(kf, "expected [time, x, y, z]");
        Keyframe key;
        key.time = detail::ReadNumber(k[0], ctx, kf);
        key.value = {detail::ReadNumber(k[1], ctx, kf), detail::ReadNumber(k[2], ctx, kf), detail::ReadNumber(k[3], ctx, kf)};
        // Equal times are allowed and make a step. With keys at 0, 1, 1 and 2, Evaluate gives the
        // first of the pair at t = 1 and starts from the second just after it.
        if (!curve.keys.empty() && key.time < curve.keys.back().time) ctx.Fail(kf, "keys must be in time order");
        curve.keys.push_back(key);
    }
    return curve;
}

}  // namespace

Vec3 AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return {};
    // Outside the keys the curve holds its end values. Past these two tests a numeric t lies
    // strictly between the first and last key, so the walk below stops at the last key at the
    // latest.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Few keys per curve: a forward walk beats a binary search here.
    size_t i = 1;
    while (keys[i].time < t) ++i;
    // The walk stopped at the first key not before t, so with ordered keys a.time < t <= b.time.
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    const float span = b.time - a.time;
    const float u = span > 0 ? Ease((t - a.time) / span, interpolation) : 1.0f;
    // Angles are blended as plain numbers like the other properties: halfway from 350 to 10 is
    // 180, not 0.
    return Vec3::Lerp(a.value, b.value, u);
}

// Only "length" is required; an absent "loop", "curves" or "events" leaves the clip's default. The
// length is read first because event times are checked against it.
AnimationClip AnimationClip::Parse(const nlohmann::json& j, const LoadContext& ctx, const std::string& field) {
    using detail::SubField;
    detail::CheckFields(j, ctx, field, {"length", "loop", "curves", "events"});
    AnimationClip clip;
    if (!j.contains("length")) ctx.Fail(SubField(field, "length"), "missing");
    clip.length = detail::ReadNumber(j["length"], ctx, SubField(field, "length"));
    // Written as a negated comparison so that NaN is refused too.
    if (!(clip.length > 0)) ctx.Fail(SubField(field, "length"), "must be more than 0 seconds");
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) ctx.Fail(SubField(field, "loop"), "expected true or false");
        clip.loop = it->get<bool>();
    }
    if (auto it = j.find("curves"); it != j.end()) {
        const std::string cf = SubField(field, "curves");
        if (!it->is_array()) ctx.Fail(cf, "expected a list");
        for (size_t i = 0; i < it->size(); ++i) clip.curves.push_back(ParseCurve((*it)[i], ctx, detail::Indexed(cf, i)));
    }
    if (auto it = j.find("events"); it != j.end()) {
        const std::string ef = SubField(field, "events");
        if (!it->is_array()) ctx.Fail(ef, "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& e = (*it)[i];
            const std::string f = detail::Indexed(ef, i);
            detail::CheckFields(e, ctx, f, {"time", "function", "float", "int", "string"});
            AnimationEventKey key;
            if (!e.contains("time")) ctx.Fail(SubField(f, "time"), "missing");
            key.time = detail::ReadNumber(e["time"], ctx, SubField(f, "time"));
            // Both ends are included, so an event may sit exactly at the start or at the clip's
            // length.
            if (key.time < 0 || key.time > clip.length)
                ctx.Fail(SubField(f, "time"), "must lie within the clip (0 to " + std::to_string(clip.length) + " s)");
            if (!e.contains("function")) ctx.Fail(SubField(f, "function"), "missing");
            key.event.functionName = detail::ReadText(e["function"], ctx, SubField(f, "function"));
            if (key.event.functionName.empty()) ctx.Fail(SubField(f, "function"), "must name a handler");
            if (auto p = e.find("float"); p != e.end()) key.event.floatParameter = detail::ReadNumber(*p, ctx, SubField(f, "float"));
            if (auto p = e.find("int"); p != e.end()) {
                // Stricter than the float parameter: 2.0 is refused here because JSON stores it as
                // a floating-point number.
                if (!p->is_number_integer() || !engine::detail::NumberAs(*p, key.event.intParameter))
                    ctx.Fail(SubField(f, "int"), "expected an integer");
            }
            if (auto p = e.find("string"); p != e.end()) key.event.stringParameter = detail::ReadText(*p, ctx, SubField(f, "string"));
            clip.events.push_back(std::move(key));
        }
        // Unlike curve keys, events may be listed in any order. The stable sort keeps events of
        // equal time in the order of the data.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace engine
