/*
 * Fixes the ownership rules for release actions, held singly or gathered in a set. A Disposable
 * runs its action once, on Dispose or destruction, unless it was moved from or released first. A
 * CompositeDisposable owns many and can be emptied in two ways: Clear leaves it open for new
 * items, while Dispose closes it for good. Several tests add to a set from inside one of its own
 * actions, where the two differ.
 */
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::rx {
namespace {

TEST(DisposableTests, ReleasesOnceWhetherDisposedOrDestroyed) {
    int released = 0;
    {
        Disposable d([&] { ++released; });
        d.Dispose();
        d.Dispose();
        EXPECT_TRUE(d.IsDisposed());
    }
    EXPECT_EQ(released, 1);
    {
        Disposable d([&] { ++released; });
    }
    EXPECT_EQ(released, 2);
}

TEST(DisposableTests, MoveTransfersAndAssignmentReleasesTheOldHandle) {
    std::vector<int> released;
    Disposable a([&] { released.push_back(1); });
    Disposable b(std::move(a));
    // The move left this handle without an action, so disposing it must not release what b now
    // owns.
    a.Dispose();
    EXPECT_TRUE(released.empty());
    // Assignment runs the action b already held before the new one is disposed, hence the 1 ahead
    // of the 2.
    b = Disposable([&] { released.push_back(2); });
    EXPECT_EQ(released, std::vector<int>{1});
    b.Dispose();
    EXPECT_EQ(released, (std::vector<int>{1, 2}));
}

TEST(DisposableTests, ReleaseKeepsTheActionFromRunning) {
    int released = 0;
    {
        Disposable d([&] { ++released; });
        d.Release();
    }
    EXPECT_EQ(released, 0);
}

TEST(CompositeDisposableTests, DisposesEverythingInOrderAddedOnce) {
    std::vector<int> order;
    CompositeDisposable set;
    set.Add(Disposable([&] { order.push_back(1); }));
    // AddTo hands the temporary's action to the set; otherwise it would run at the end of this
    // statement and 2 would come first.
    Disposable([&] { order.push_back(2); }).AddTo(set);
    set.Add([&] { order.push_back(3); });
    set.Dispose();
    set.Dispose();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(set.IsDisposed());
}

TEST(CompositeDisposableTests, AddingAfterDisposeReleasesAtOnce) {
    CompositeDisposable set;
    set.Dispose();
    int released = 0;
    set.Add(Disposable([&] { ++released; }));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(set.Count(), 0u);
}

TEST(CompositeDisposableTests, ClearReleasesButStaysUsable) {
    int released = 0;
    CompositeDisposable set;
    set.Add([&] { ++released; });
    set.Clear();
    EXPECT_EQ(released, 1);
    set.Add([&] { ++released; });
    // The second item is still waiting. It runs when the set is destroyed, which is why the
    // counter is declared before the set.
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(set.IsDisposed());
}

TEST(CompositeDisposableTests, ClearKeepsTheStorageButNoneOfTheReleasedItems) {
    int released = 0;
    CompositeDisposable set;
    for (int i = 0; i < 3; ++i) set.Add([&] { ++released; });
    set.Clear();
    EXPECT_EQ(released, 3);
    EXPECT_EQ(set.Count(), 0u);
    // Clearing keeps room for the three earlier items, so a set refilled after each Clear can
    // reuse its storage.
    EXPECT_GE(set.Capacity(), 3u);
    int second = 0;
    set.Add([&] { ++second; });
    set.Clear();
    EXPECT_EQ(released, 3);  // the first use's items are gone, not released again
    EXPECT_EQ(second, 1);
}

TEST(CompositeDisposableTests, AnItemAddedWhileClearingStaysForTheNextClear) {
    int late = 0;
    CompositeDisposable set;
    // The outer action adds to the set while Clear is walking it, so the walk must neither lose
    // the new item nor release it in the same pass.
    set.Add([&] { set.Add([&] { ++late; }); });
    set.Add([] {});
    set.Clear();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(set.Count(), 1u);
    set.Clear();
    EXPECT_EQ(late, 1);
}

TEST(CompositeDisposableTests, DestructionDisposesAndSharedItemsAreDisposed) {
    struct Probe : IDisposable {
        int* count;
        explicit Probe(int* c) : count(c) {}
        // Only Dispose counts, so the 1 below shows that the set called it rather than merely
        // dropping its shared pointer.
        void Dispose() override { ++*count; }
    };
    int disposed = 0;
    {
        CompositeDisposable set;
        set.Add(std::make_shared<Probe>(&disposed));
    }
    EXPECT_EQ(disposed, 1);
}

TEST(CompositeDisposableTests, AReleaseActionMayAddToTheSetBeingDisposed) {
    CompositeDisposable set;
    int late = 0;
    set.Add([&] { set.Add([&] { ++late; }); });
    // Unlike Clear, Dispose leaves nothing waiting: the item added by the running action is
    // released before this call returns.
    set.Dispose();
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace engine::rx
