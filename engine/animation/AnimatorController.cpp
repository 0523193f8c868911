/*
 * Builds an immutable animator state machine from content JSON, replacing the names that link its
 * parts by indices. FromText parses the text and hands it to Parse, which reads parameters, then
 * states, then the default state and transitions. That order matters, because the later sections
 * look up names in the lists the earlier ones filled. The two Find methods serve both the
 * duplicate checks and these lookups.
 */
#include "engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationContent.h"
#include "engine/resources/ContentJson.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Linear search by exact name. Parse rejects duplicates, so in a parsed controller the first match
// is the only one.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == name) return static_cast<int>(i);
    return -1;
}

// Parse reads on after a Fail call without returning, so it counts on Fail to throw. The
// half-built controller is then released by its shared_ptr and no caller sees it.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const nlohmann::json& j, const LoadContext& ctx) {
    using detail::Indexed;
    using detail::SubField;
    detail::CheckFields(j, ctx, "", {"parameters", "defaultState", "states", "transitions"});
    auto controller = std::make_shared<AnimatorController>();
    AnimatorController& c = *controller;

    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) ctx.Fail("parameters", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string f = Indexed("parameters", i);
            const nlohmann::json& p = (*it)[i];
            detail::CheckFields(p, ctx, f, {"name", "type"});
            if (!p.contains("name")) ctx.Fail(SubField(f, "name"), "missing");
            std::string name = detail::ReadText(p["name"], ctx, SubField(f, "name"));
            if (name.empty()) ctx.Fail(SubField(f, "name"), "must not be empty");
            // Checked before the push, so a name is compared only with earlier entries and not
            // with itself.
            if (c.FindParameter(name) >= 0) ctx.Fail(SubField(f, "name"), "parameter '" + name + "' is declared twice");
            // A parameter without a type ends in the same error as one with a wrong type, so the
            // field is required.
            std::string type = p.contains("type") ? detail::ReadText(p["type"], ctx, SubField(f, "type")) : "";
            if (type != "Trigger") ctx.Fail(SubField(f, "type"), "unknown parameter type '" + type + "' (expected Trigger)");
            c.parameters.push_back(std::move(name));
        }
    }

    auto states = j.find("states");
    // Requiring at least one state keeps the initial defaultState of 0 a valid index.
    if (states == j.end() || !states->is_array() || states->empty()) ctx.Fail("states", "expected a list of at least one state");
    for (size_t i = 0; i < states->size(); ++i) {
        const std::string f = Indexed("states", i);
        const nlohmann::json& s = (*states)[i];
        detail::CheckFields(s, ctx, f, {"name", "clip", "speed"});
        State state;
        if (!s.contains("name")) ctx.Fail(SubField(f, "name"), "missing");
        state.name = detail::ReadText(s["name"], ctx, SubField(f, "name"));
        if (state.name.empty()) ctx.Fail(SubField(f, "name"), "must not be empty");
        if (c.FindState(state.name) >= 0) ctx.Fail(SubField(f, "name"), "state '" + state.name + "' is declared twice");
        if (!s.contains("clip")) ctx.Fail(SubField(f, "clip"), "missing");
        // The clip parser gets the field path so that its errors can point inside this state.
        state.clip = AnimationClip::Parse(s["clip"], ctx, SubField(f, "clip"));
        // Without the field the speed stays 1. No range is enforced, since zero and negative
        // speeds have a meaning of their own.
        if (auto sp = s.find("speed"); sp != s.end()) state.speed = detail::ReadNumber(*sp, ctx, SubField(f, "speed"));
        c.states.push_back(std::move(state));
    }

    if (auto it = j.find("defaultState"); it != j.end()) {
        std::string name = detail::ReadText(*it, ctx, "defaultState");
        // Overwrites the initial 0, so a failed lookup must be refused here or -1 would be left as
        // a state index.
        c.defaultState = c.FindState(name);
        if (c.defaultState < 0) ctx.Fail("defaultState", "unknown state '" + name + "'");
    }

    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) ctx.Fail("transitions", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string f = Indexed("transitions", i);
            const nlohmann::json& t = (*it)[i];
            detail::CheckFields(t, ctx, f, {"from", "to", "trigger", "exitTime", "duration"});
            Transition tr;
            // Both ends go through the same checks. Nothing requires them to differ, so a
            // transition from a state to itself is accepted.
            for (const char* end : {"from", "to"}) {
                if (!t.contains(end)) ctx.Fail(SubField(f, end), "missing");
                std::string name = detail::ReadText(t[end], ctx, SubField(f, end));
                int index = c.FindState(name);
                if (index < 0) ctx.Fail(SubField(f, end), "unknown state '" + name + "'");
                (std::string_view(end) == "from" ? tr.from : tr.to) = index;
            }
            if (auto p = t.find("trigger"); p != t.end()) {
                std::string name = detail::ReadText(*p, ctx, SubField(f, "trigger"));
                tr.trigger = c.FindParameter(name);
                if (tr.trigger < 0) ctx.Fail(SubField(f, "trigger"), "unknown parameter '" + name + "'");
            }
            if (auto p = t.find("exitTime"); p != t.end()) {
                tr.exitTime = detail::ReadNumber(*p, ctx, SubField(f, "exitTime"));
                // Negative values mean that there is no exit time, so content may not supply one.
                // Zero is allowed and counts as a condition in the check below.
                if (tr.exitTime < 0) ctx.Fail(SubField(f, "exitTime"), "must not be negative");
            }
            if (auto p = t.find("duration"); p != t.end()) {
                tr.duration = detail::ReadNumber(*p, ctx, SubField(f, "duration"));
                if (tr.duration < 0) ctx.Fail(SubField(f, "duration"), "must not be negative");
            }
            // Without either condition the transition would be taken on every frame.
            if (tr.trigger < 0 && tr.exitTime < 0) ctx.Fail(f, "needs a \"trigger\" or an \"exitTime\"");
            // The index is taken before the push: for the third transition the list holds 2
            // entries, so 2 is stored, and the push then puts it at index 2. Swapping the two
            // lines would make every stored index one too high.
            c.states[static_cast<size_t>(tr.from)].transitions.push_back(static_cast<int>(c.transitions.size()));
            c.transitions.push_back(tr);
        }
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text, const std::string& file) {
    // The file name is set before parsing so that syntax errors can name it as well as field
    // errors.
    LoadContext ctx;
    ctx.file = file;
    return Parse(ParseContentJson(text, ctx), ctx);
}

}  // namespace engine
