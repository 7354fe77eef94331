// The SDK's multicast callback: its raises run over snapshots whose storage is reused, so these
// pin what a fresh snapshot per raise gave.

#include "sdk/core/utils/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sdk {
namespace {

// The outer raise starts with A and B. A1 adds C and raises again, so the inner raise runs A2, B2
// and C2; then the outer one ends with B1 and no C1. Depth 3 adds no further handler.
TEST(SdkEvent, ANestedRaiseSeesTheHandlersOfItsMomentAndTheOuterRaiseGoesOnWithItsOwn) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int depth) {
        calls.push_back("A" + std::to_string(depth));
        if (depth == 1) {
            event.Add([&](int d) { calls.push_back("C" + std::to_string(d)); });
            event.Invoke(2);
        }
    });
    event.Add([&](int depth) { calls.push_back("B" + std::to_string(depth)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "A2", "B2", "C2", "B1"}));
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A3", "B3", "C3"}));
}

TEST(SdkEvent, ARaiseAfterALargerOneOfAnotherEventRunsOnlyItsOwnHandlers) {
    Event<int> large;
    Event<int> small;
    std::vector<std::string> calls;
    // The name is captured by value because the loop variable changes with each handler.
    for (const char* name : {"L1", "L2", "L3", "L4"}) large.Add([&calls, name](int) { calls.push_back(name); });
    small.Add([&](int value) { calls.push_back("S" + std::to_string(value)); });
    large.Invoke(0);
    calls.clear();
    // Four handlers ran just before, so leftovers in reused storage would show up here as L names.
    small.Invoke(7);
    small.Invoke(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"S7", "S8"}));
}

TEST(SdkEvent, AHandlerMayRemoveOthersOrDestroyTheEventAndTheRaiseEndsSafely) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    // Filled in after the first handler is added. That handler holds it by reference and reads the
    // real id when the raise runs.
    Event<>::Id second = 0;
    event->Add([&] {
        calls.push_back("first");
        event->Remove(second);
    });
    second = event->Add([&] { calls.push_back("second"); });
    event->Add([&] {
        calls.push_back("third");
        // Destroys the event inside its own Invoke, so the raise may not touch the event after
        // this handler returns.
        event.reset();
    });
    event->Add([&] { calls.push_back("fourth"); });
    event->Invoke();
    // A removed handler is skipped even within the running raise, but destroying the event does
    // not cancel "fourth".
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
    EXPECT_EQ(event, nullptr);
    // The snapshot's storage went back whole: a later raise of another event is unaffected.
    Event<> other;
    other.Add([&] { calls.push_back("other"); });
    calls.clear();
    other.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"other"});
}

}  // namespace
}  // namespace sdk
