#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Receives the attribution service's callbacks on the main thread.
class AttributionReceiver final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);
    /// Called with the conversion data as JSON text.
    std::vector<std::function<void(const std::string&)>> onConversionDataSuccess;
    /// Called with a failure description.
    std::vector<std::function<void(const std::string&)>> onConversionDataFail;
    void OnUpdate() override;

private:
    friend class AttributionSdk;
    std::vector<std::string> _pending;
};

/// The desktop stand-in for the install-attribution service. There is no install campaign on the
/// desktop: conversion data, when a tester provides it, is the JSON text of the file
/// "attribution.json" in the player's data folder; without that file nothing is delivered.
class AttributionSdk {
public:
    static void SetDebug(bool debug);
    /// Stores the developer key (never logged) and the application identifier.
    static void Init(const std::string& devKey, const std::string& appId, AttributionReceiver* receiver);
    static void Start();
    /// Looks up the receiver by its object name and queues the conversion data for it; the
    /// callback runs on its next frame.
    static void RequestConversionData(const std::string& objectName);
    static bool IsStarted();
    /// For tests: forget the session.
    static void Reset();
};

}  // namespace engine
