/*
 * Delivers conversion data from a local JSON file to a receiver component in the current world.
 * Init and then Start must run before a request has any effect. A request only queues the text on
 * the receiver, whose next OnUpdate passes it to the listeners. The session state is a single
 * object shared by all the static methods.
 */
#include "engine/attribution/AttributionSdk.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
struct SdkState {
    bool debug = false;
    bool initialised = false;
    bool started = false;
    std::string devKey;
    std::string appId;
};
SdkState& State() {
    static SdkState state;
    return state;
}
}  // namespace

void AttributionReceiver::Register(ComponentRegistry& registry) { registry.Add<AttributionReceiver>("AttributionReceiver"); }

void AttributionReceiver::OnUpdate() {
    if (_pending.empty()) return;
    std::vector<std::string> pending;
    // Emptying the queue first means that data requested from inside a listener waits for the next
    // update instead of changing the list being walked.
    pending.swap(_pending);
    for (const std::string& data : pending) {
        // Iterates over a copy, so a listener may add or remove listeners while it runs; the
        // change counts from the next queued item.
        auto listeners = onConversionDataSuccess;
        for (auto& listener : listeners)
            if (listener) listener(data);
    }
}

void AttributionSdk::SetDebug(bool debug) { State().debug = debug; }

void AttributionSdk::Init(const std::string& devKey, const std::string& appId, AttributionReceiver*) {
    SdkState& s = State();
    s.devKey = devKey;
    s.appId = appId;
    // An empty key leaves the session uninitialised, and Start then leaves it stopped.
    s.initialised = !devKey.empty();
    if (!s.initialised) EngineLog::Warning("[Attribution] no developer key configured; attribution stays off");
}

void AttributionSdk::Start() {
    SdkState& s = State();
    // Start takes its result from Init, so calling it first has no lasting effect: it must be
    // called again after Init.
    s.started = s.initialised;
    if (s.debug && s.started) EngineLog::Plain("[Attribution] started");
}

bool AttributionSdk::IsStarted() { return State().started; }

void AttributionSdk::Reset() { State() = SdkState{}; }

void AttributionSdk::RequestConversionData(const std::string& objectName) {
    if (!State().started) return;
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) return;
    std::filesystem::path file = std::filesystem::path(folder) / "attribution.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // no campaign data: no callback
    std::ostringstream text;
    text << in.rdbuf();
    World* world = World::CurrentOrNull();
    if (!world) return;
    std::vector<AttributionReceiver*> receivers;
    world->FindObjectsOfType(receivers);
    for (AttributionReceiver* r : receivers) {
        // Only the first receiver with this name gets the data. The text is passed on as read,
        // without checking that it is valid JSON.
        if (r->GetName() == objectName) {
            r->_pending.push_back(text.str());
            return;
        }
    }
}

}  // namespace engine
