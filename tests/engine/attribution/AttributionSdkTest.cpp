/*
 * Checks that a conversion-data request passes the text of attribution.json to the named object's
 * receiver on the next world step, and that without the file no callback comes. The data path and
 * the SDK are set through static calls, so the test points the path at its own folder and resets
 * the SDK before building the world, then clears the path at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/attribution/AttributionSdk.h"
#include "engine/core/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

using namespace engine;
namespace fs = std::filesystem;

TEST(AttributionSdk, DeliversTheDataFileOnTheReceiversNextFrameAndNothingWithoutIt) {
    fs::path dir = fs::temp_directory_path() / ("sw_attr_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    AttributionSdk::Reset();
    AttributionReceiver::Register(ComponentRegistry::Global());
    World world;
    auto* receiver = world.CreateObject("Callbacks")->AddComponent<AttributionReceiver>();
    std::vector<std::string> got;
    receiver->onConversionDataSuccess.push_back([&](const std::string& s) { got.push_back(s); });

    AttributionSdk::Init("devkey0123456789abcdef", "", receiver);
    AttributionSdk::Start();
    AttributionSdk::RequestConversionData("Callbacks");
    world.Step(0.1f);
    EXPECT_TRUE(got.empty());  // no data file: no callback

    std::ofstream(dir / "attribution.json") << R"({"af_status":"Organic"})";
    // No object here is called Elsewhere, so this request must add nothing: the size of 1 below
    // belongs to the second request alone.
    AttributionSdk::RequestConversionData("Elsewhere");
    AttributionSdk::RequestConversionData("Callbacks");
    EXPECT_TRUE(got.empty());  // delivered on the main loop, not inside the request
    world.Step(0.1f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], R"({"af_status":"Organic"})");
    fs::remove_all(dir);
    Application::SetPersistentDataPath("");
}
