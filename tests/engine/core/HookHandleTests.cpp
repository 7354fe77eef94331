/*
 * Drives real frames through a FramePump and counts callback runs to pin down when a HookHandle
 * unplugs its hook. The parameterised test crosses the ways of letting go with the moments at
 * which it can happen, including in the middle of the stage that is running the hook. The plain
 * tests cover moves, repeated removal, self-assignment, quit handlers and handles that outlive
 * their Application.
 */
#include "engine/core/Application.h"
#include "engine/core/HookHandle.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine::testing {
namespace {

// Every way an owner lets go of a hook.
enum class LetGo { Remove, Destroy, AssignEmpty, AssignAnother, MoveAwayAndDrop };
// When it does, relative to the hook's own runs (the hook runs in Update).
enum class When { BetweenFrames, FromAnEarlierHookOfTheStage, FromItself };

// The two Name overloads build the test name suffix. GoogleTest accepts only letters, digits and
// underscores there, so a new enumerator needs its own case.
std::string Name(LetGo how) {
    switch (how) {
        case LetGo::Remove:
            return "Remove";
        case LetGo::Destroy:
            return "Destroy";
        case LetGo::AssignEmpty:
            return "AssignEmpty";
        case LetGo::AssignAnother:
            return "AssignAnother";
        case LetGo::MoveAwayAndDrop:
            return "MoveAwayAndDrop";
    }
    return "?";
}

std::string Name(When when) {
    switch (when) {
        case When::BetweenFrames:
            return "BetweenFrames";
        case When::FromAnEarlierHookOfTheStage:
            return "FromAnEarlierHookOfTheStage";
        case When::FromItself:
            return "FromItself";
    }
    return "?";
}

class HookLetGo : public ::testing::TestWithParam<std::tuple<LetGo, When>> {
protected:
    // Declared before the handle so that it is destroyed after it: a hook still attached at the
    // end of a test is let go while the Application exists.
    FramePump pump;
    std::optional<HookHandle> handle;
    int replacementRuns = 0;

    // Needs an engaged optional, and Destroy leaves it empty, so a test may call this only once.
    // In the FromItself cases the hook being dropped is the one currently executing.
    void Apply(LetGo how) {
        switch (how) {
            case LetGo::Remove:
                handle->Remove();
                break;
            case LetGo::Destroy:
                handle.reset();
                break;
            case LetGo::AssignEmpty:
                *handle = HookHandle();
                break;
            case LetGo::AssignAnother:
                *handle = pump.App().AddStageHook(FrameStage::Update, [this] { ++replacementRuns; });
                break;
            case LetGo::MoveAwayAndDrop: {
                // The hook now belongs to the local, whose destruction at the closing brace
                // unplugs it. The optional stays engaged but holds an unattached handle.
                HookHandle taken = std::move(*handle);
                EXPECT_FALSE(handle->IsAttached());
                break;
            }
        }
    }
};

TEST_P(HookLetGo, TheHookNeverRunsAgain) {
    const auto [how, when] = GetParam();
    int runs = 0;
    // Once the hook is gone, runs stays at 1 and the earlier hook's condition holds in each later
    // frame. Without this flag Apply would run again, on an empty optional in the Destroy case.
    bool letGo = false;
    auto letGoOnce = [&] {
        if (letGo) return;
        letGo = true;
        Apply(how);
    };
    HookHandle earlier;
    if (when == When::FromAnEarlierHookOfTheStage)
        earlier = pump.App().AddStageHook(
            FrameStage::Update,
            [&] {
                // In frame 1 this hook goes first and sees runs at 0. In frame 2 it sees 1 and
                // lets go just before the other hook's turn in the same stage.
                if (runs == 1) letGoOnce();
            },
            -1);
    handle.emplace(pump.App().AddStageHook(FrameStage::Update, [&] {
        ++runs;
        if (when == When::FromItself) letGoOnce();
    }));

    pump.Pump(1);
    EXPECT_EQ(runs, 1);
    if (when == When::BetweenFrames) letGoOnce();
    pump.Pump(3);
    EXPECT_TRUE(letGo);
    EXPECT_EQ(runs, 1);
    if (how == LetGo::AssignAnother) {
        ASSERT_TRUE(handle->IsAttached());
        // Three frames follow the first. A replacement plugged in during frame 2 surely runs in
        // frames 3 and 4, while its run in frame 2 itself is left open, hence at least 2.
        EXPECT_GE(replacementRuns, 2);  // what was assigned over it stays
    } else if (handle) {
        EXPECT_FALSE(handle->IsAttached());
    }
}

// Five ways times three moments give fifteen cases, with suffixes such as Remove_BetweenFrames.
INSTANTIATE_TEST_SUITE_P(
    Table, HookLetGo,
    ::testing::Combine(::testing::Values(LetGo::Remove, LetGo::Destroy, LetGo::AssignEmpty, LetGo::AssignAnother,
                                         LetGo::MoveAwayAndDrop),
                       ::testing::Values(When::BetweenFrames, When::FromAnEarlierHookOfTheStage, When::FromItself)),
    [](const auto& info) { return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param)); });

TEST(HookHandle, MovedHandlesKeepTheirHooks) {
    FramePump pump;
    int runs = 0;
    std::vector<HookHandle> hooks;
    // Growing the vector moves the handles it holds; every hook stays plugged in.
    for (int i = 0; i < 10; ++i) hooks.push_back(pump.App().AddStageHook(FrameStage::Update, [&] { ++runs; }));
    HookHandle moved(std::move(hooks[0]));
    EXPECT_FALSE(hooks[0].IsAttached());
    hooks[0] = HookHandle();  // dropping the moved-from one unplugs nothing
    pump.Pump(1);
    // Nine hooks are still held by the vector and the tenth by the moved handle.
    EXPECT_EQ(runs, 10);
    EXPECT_TRUE(moved.IsAttached());
}

TEST(HookHandle, RemoveIsIdempotentAndLeavesOtherHooksAlone) {
    FramePump pump;
    int removals = 0;
    // A handle can be built straight from its removal callback, which makes the removals countable
    // without an Application.
    HookHandle counted([&] { ++removals; });
    EXPECT_TRUE(counted.IsAttached());
    counted.Remove();
    counted.Remove();
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(counted.IsAttached());
    counted = HookHandle();
    EXPECT_EQ(removals, 1);

    int a = 0, b = 0;
    HookHandle first = pump.App().AddStageHook(FrameStage::Update, [&] { ++a; });
    HookHandle second = pump.App().AddStageHook(FrameStage::Update, [&] { ++b; });
    first.Remove();
    first.Remove();
    pump.Pump(2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST(HookHandle, AssigningAHandleToItselfKeepsTheHook) {
    FramePump pump;
    int runs = 0;
    HookHandle h = pump.App().AddStageHook(FrameStage::Update, [&] { ++runs; });
    HookHandle& alias = h;
    // An assignment that let go of its target before taking the source would unplug the hook here,
    // and runs would stay 0.
    h = std::move(alias);
    pump.Pump(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(h.IsAttached());
}

TEST(HookHandle, HooksAndQuitHandlersCanBeLetGoAfterTheApplicationIsGone) {
    std::vector<std::function<void(HookHandle&)>> ways = {
        [](HookHandle& h) { h.Remove(); },
        [](HookHandle& h) { h = HookHandle(); },
        [](HookHandle& h) { HookHandle taken = std::move(h); },
    };
    for (auto& letGo : ways) {
        auto pump = std::make_unique<FramePump>();
        HookHandle stage = pump->App().AddStageHook(FrameStage::Render, [] {});
        HookHandle quit = pump->App().AddQuitHandler([] {});
        // Both handles are still attached when the Application dies, so each way of letting go has
        // to cope without it.
        pump.reset();
        letGo(stage);
        letGo(quit);
        EXPECT_FALSE(stage.IsAttached());
        EXPECT_FALSE(quit.IsAttached());
    }
    // And by destruction alone: the handles die after the Application here.
    HookHandle last;
    {
        FramePump pump;
        last = pump.App().AddStageHook(FrameStage::Update, [] {});
    }
    // Attached means that the handle has not let go yet, not that the hook can still run. The
    // handle is then destroyed at the end of the test.
    EXPECT_TRUE(last.IsAttached());
}

TEST(HookHandle, AQuitHandlerLetGoBeforeTheQuitNeverRuns) {
    FramePump pump;
    int kept = 0, dropped = 0;
    HookHandle keep = pump.App().AddQuitHandler([&] { ++kept; });
    std::optional<HookHandle> drop = pump.App().AddQuitHandler([&] { ++dropped; });
    drop.reset();
    pump.App().Quit();
    pump.Pump(1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace engine::testing
