/*
 * Checks who hears an Event and when: listeners are called in the order they subscribed, and they
 * drop out when unsubscribed or when the component given as their owner is destroyed. Changes to
 * the list made from inside a listener are covered too, as is an argument passed by reference. The
 * listeners write into local variables they capture by reference.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/runtime/Engine.hpp"

namespace fb {
namespace {

// Does nothing itself; it only gives a subscription an owner that can be destroyed.
class Listener : public Component {};

TEST(EventTest, OrderUnsubscribeAndDestroyedOwners) {
    Engine engine{EngineOptions{.Seed = 1}};
    World& world = engine.GetWorld();
    Event<int> changed;
    std::vector<std::string> calls;
    auto* gone = world.CreateObject("gone")->AddComponent<Listener>();
    auto* stays = world.CreateObject("stays")->AddComponent<Listener>();
    changed.Subscribe([&](int v) { calls.push_back("free" + std::to_string(v)); });
    changed.Subscribe([&](int v) { calls.push_back("gone" + std::to_string(v)); }, gone);
    Subscription removed = changed.Subscribe([&](int v) { calls.push_back("removed" + std::to_string(v)); });
    changed.Subscribe([&](int v) { calls.push_back("stays" + std::to_string(v)); }, stays);

    changed.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"free1", "gone1", "removed1", "stays1"}));

    calls.clear();
    changed.Unsubscribe(removed);
    world.Destroy(&gone->Object());
    engine.Frame(0.01); // destruction happens at the end of the frame
    changed.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"free2", "stays2"}));
    // Four subscribed; one was removed by hand and one went with its owner.
    EXPECT_EQ(changed.ListenerCount(), 2);
}

TEST(EventTest, ListenersAddedOrRemovedDuringARaise) {
    Event<bool> toggled;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only
    // during the raise, after it has been assigned.
    Subscription second;
    toggled.Subscribe([&](bool) {
        calls.push_back(1);
        toggled.Unsubscribe(second);                          // skipped in this very raise
        toggled.Subscribe([&](bool) { calls.push_back(3); }); // waits for the next raise
    });
    second = toggled.Subscribe([&](bool) { calls.push_back(2); });
    toggled.Raise(true);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(EventTest, TableArgument) {
    Event<const std::map<int, int>&> counts;
    int total = 0;
    counts.Subscribe([&](const std::map<int, int>& table) {
        for (auto& [fraction, n] : table)
            total += n;
    });
    // The temporary table lives until Raise returns, so the reference handed to the listener is
    // valid throughout the call.
    counts.Raise({{0, 2}, {1, 3}});
    EXPECT_EQ(total, 5);
}

} // namespace
} // namespace fb
