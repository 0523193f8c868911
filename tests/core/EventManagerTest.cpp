/*
 * Exercises the keyed event table behind EventManager's static calls: subscribing, raising,
 * removing and the signature check. Listeners append to the fixture's log, so the expected vectors
 * show both which callbacks ran and in what order. The table outlives a single test, so the
 * fixture clears it before and after each one; the callbacks point at listeners local to a test
 * body and must not stay subscribed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/event/EventID.h"
#include "core/event/EventManager.h"

using namespace BaseFramework;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent() { log->push_back(name); }
    void OnState(int state) { log->push_back(name + std::to_string(state)); }
    void RemoveSelf() {
        log->push_back(name);
        // This callback is a new object; removal works because it compares equal to the subscribed
        // one. The key is fixed, so the listener has to be subscribed under K.
        EventManager::RemoveEvent("K", EventManager::Callback(this, &Listener::RemoveSelf));
    }
};

class EventBus : public ::testing::Test {
protected:
    void SetUp() override { EventManager::RemoveAllEvent(); }
    void TearDown() override { EventManager::RemoveAllEvent(); }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EventBus, CallsInOrderAndUnsubscribesByEqualCallback) {
    Listener a{&log, "A"}, b{&log, "B"};
    EventManager::AddEvent("K", EventManager::Callback(&a, &Listener::OnEvent));
    EventManager::AddEvent("K", EventManager::Callback(&b, &Listener::OnEvent));
    EventManager::InvokeEvent("K");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    EventManager::RemoveEvent("K", EventManager::Callback(&a, &Listener::OnEvent));
    EventManager::RemoveEvent("K", EventManager::Callback(&b, &Listener::OnEvent));
    // Removing the last callback keeps the key, now with no subscriptions, so the next raise calls
    // nothing.
    EXPECT_TRUE(EventManager::HasKey("K"));
    log.clear();
    EventManager::InvokeEvent("K");
    EXPECT_TRUE(log.empty());
    // An emptied key takes any new subscription, even of another signature.
    EventManager::AddEvent<int>("K", EventManager::CallbackOf<int>(&a, &Listener::OnState));
    EventManager::InvokeEvent<int>("K", 3);
    EXPECT_EQ(log, std::vector<std::string>{"A3"});
}

TEST_F(EventBus, MismatchedSignaturesRaiseNothingAndSubscribingThemThrows) {
    Listener a{&log, "A"};
    EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, EventManager::CallbackOf<int>(&a, &Listener::OnState));
    EventManager::InvokeEvent(EventID::BATTLE_STATE_UPDATE);  // no payload: not its signature
    // The float is not converted to the subscribed int; the raise is skipped without an error.
    EventManager::InvokeEvent<float>(EventID::BATTLE_STATE_UPDATE, 1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_THROW(EventManager::AddEvent(EventID::BATTLE_STATE_UPDATE, EventManager::Callback(&a, &Listener::OnEvent)),
                 std::invalid_argument);
    EXPECT_THROW(
        EventManager::RemoveEvent(EventID::BATTLE_STATE_UPDATE, EventManager::Callback(&a, &Listener::OnEvent)),
        std::invalid_argument);
    // Both rejected calls left the int subscription intact, so it still receives 1.
    EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 1);
    EXPECT_EQ(log, std::vector<std::string>{"A1"});
}

TEST_F(EventBus, ChangesDuringARaiseOnlyAffectLaterRaises) {
    Listener self{&log, "S"}, other{&log, "O"};
    EventManager::AddEvent("K", EventManager::Callback(&self, &Listener::RemoveSelf));
    EventManager::AddEvent("K", EventManager::Callback(&other, &Listener::OnEvent));
    EventManager::InvokeEvent("K");
    // The first raise still reaches O after S removes itself; the second finds only O, giving S,
    // O, O.
    EventManager::InvokeEvent("K");
    EXPECT_EQ(log, (std::vector<std::string>{"S", "O", "O"}));
}

TEST_F(EventBus, SameCallbackTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Listener a{&log, "A"};
    auto cb = EventManager::Callback(&a, &Listener::OnEvent);
    EventManager::AddEvent("K", cb);
    EventManager::AddEvent("K", cb);
    EventManager::InvokeEvent("K");
    EXPECT_EQ(log.size(), 2u);
    // Removal takes out one matching entry, so the count drops from 2 to 1.
    EventManager::RemoveEvent("K", cb);
    EXPECT_EQ(EventManager::CountOf("K"), 1u);
    EventManager::AddEvent("", cb);  // empty keys are ignored
    EXPECT_FALSE(EventManager::HasKey(""));
}
