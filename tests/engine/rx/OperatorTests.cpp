/*
 * Pushes values by hand through subjects and properties and checks what comes out of the operator
 * chains built on them. Values travel synchronously from the source through each operator to the
 * last subscriber, so a test can compare results right after a push. Properties also deliver their
 * current value while Subscribe runs, which several expected sequences count on. The returned
 * handle keeps the whole chain attached to its source, so it is held until the checks are done.
 */
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace engine::rx {
namespace {

template <typename T>
struct Recorder {
    std::vector<T> values;
    int completed = 0;
    // Both callbacks capture `this`, so the recorder must not move and must outlive the
    // subscription. Declaring it before the handle gives that order, as locals are destroyed in
    // reverse.
    rx::Observer<T> Observe() {
        return {[this](const T& v) { values.push_back(v); }, [this] { ++completed; }};
    }
};

TEST(OperatorTests, WhereSelectAndSkipCompose) {
    Subject<int> s;
    Recorder<std::string> r;
    auto d = s.Where([](int v) { return v % 2 == 0; })
                 .Skip(1)
                 .Select([](int v) { return std::to_string(v * 10); })
                 .Subscribe(r.Observe());
    // Where keeps 2, 4 and 6, Skip drops the 2, and Select turns the rest into "40" and "60". With
    // Skip ahead of Where, the 1 would be dropped instead and "20" would appear.
    for (int i = 1; i <= 6; ++i) s.OnNext(i);
    s.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<std::string>{"40", "60"}));
    EXPECT_EQ(r.completed, 1);
}

TEST(OperatorTests, SkipCountsPerSubscription) {
    Subject<int> s;
    // One observable, two subscribers, each with its own skip count: `a` skips the 1, while `b`
    // joins later and skips the 2 that `a` receives.
    auto skipped = s.Skip(1);
    Recorder<int> a, b;
    auto da = skipped.Subscribe(a.Observe());
    s.OnNext(1);
    auto db = skipped.Subscribe(b.Observe());
    s.OnNext(2);
    EXPECT_EQ(a.values, std::vector<int>{2});
    EXPECT_TRUE(b.values.empty());
}

TEST(OperatorTests, FirstTakesOneValueCompletesAndLetsGoOfTheSource) {
    Subject<int> s;
    Recorder<int> r;
    auto d = s.First([](int v) { return v > 1; }).Subscribe(r.Observe());
    s.OnNext(1);
    // The 2 is delivered, followed by completion, and First leaves the source by itself. That is
    // why the subject has no observers although `d` is still held.
    s.OnNext(2);
    s.OnNext(3);
    EXPECT_EQ(r.values, std::vector<int>{2});
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(s.HasObservers());
}

TEST(OperatorTests, FirstOnAPropertyTakesTheReplayedValue) {
    ReactiveProperty<int> p(5);
    Recorder<int> r;
    // The property replays 5 during Subscribe, so First is finished before the handle even comes
    // back. The later 6 finds no one listening.
    auto d = p.First().Subscribe(r.Observe());
    p.SetValue(6);
    EXPECT_EQ(r.values, std::vector<int>{5});
    EXPECT_EQ(r.completed, 1);
}

TEST(OperatorTests, PairwiseDeliversPreviousAndCurrent) {
    ReactiveProperty<int> p(1);
    std::vector<std::pair<int, int>> seen;
    // The replayed 1 has no predecessor and yields no pair, but it becomes Previous for the 2.
    auto d = p.Pairwise().Subscribe([&](const Pair<int>& pair) { seen.emplace_back(pair.Previous, pair.Current); });
    p.SetValue(2);
    p.SetValue(5);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 5}}));
}

TEST(OperatorTests, MergeInterleavesAndCompletesWhenAllHave) {
    Subject<int> a, b, c;
    Recorder<int> r;
    auto d = Merge(a, b, c).Subscribe(r.Observe());
    a.OnNext(1);
    b.OnNext(2);
    c.OnNext(3);
    a.OnNext(4);
    a.OnCompleted();
    b.OnCompleted();
    // Two of three sources have completed. Completing now would cut off `c`, which may still send
    // values.
    EXPECT_EQ(r.completed, 0);
    c.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(r.completed, 1);
}

TEST(OperatorTests, MergeOfDifferentTypesThroughUnit) {
    ReactiveProperty<int> level(1);
    ReactiveProperty<bool> unlocked(false);
    int refreshes = 0;
    // Dropping the values gives the int and bool streams one common type, which lets Merge join
    // them.
    auto d = level.AsUnitObservable().Merge(unlocked.AsUnitObservable()).Subscribe([&] { ++refreshes; });
    EXPECT_EQ(refreshes, 2);  // each delivers its current value
    unlocked.SetValue(true);
    EXPECT_EQ(refreshes, 3);
}

TEST(OperatorTests, CombineLatestWaitsForEverySourceThenFiresOnEach) {
    Subject<int> a;
    Subject<std::string> b;
    ReactiveProperty<bool> c(true);
    std::vector<std::tuple<int, std::string, bool>> seen;
    // Nothing is emitted until each source has a value. `c` has one from the start, `a` gets 1,
    // and the "x" from `b` produces the first tuple. After that each change emits once, together
    // with the latest values of the other two.
    auto d = CombineLatest(a.AsObservable(), b.AsObservable(), c.AsObservable())
                 .Subscribe([&](const std::tuple<int, std::string, bool>& t) { seen.push_back(t); });
    a.OnNext(1);
    EXPECT_TRUE(seen.empty());
    b.OnNext("x");
    a.OnNext(2);
    c.SetValue(false);
    using T = std::tuple<int, std::string, bool>;
    EXPECT_EQ(seen, (std::vector<T>{{1, "x", true}, {2, "x", true}, {2, "x", false}}));
}

TEST(OperatorTests, StartWithAndDistinctUntilChanged) {
    Subject<int> s;
    Recorder<int> r;
    // The 0 from StartWith passes through the comparison too, so the pushed 0 is a repeat. The
    // last 0 gets through because it is compared with the 1 just before it, not with everything
    // seen earlier.
    auto d = s.StartWith(0).DistinctUntilChanged().Subscribe(r.Observe());
    s.OnNext(0);
    s.OnNext(1);
    s.OnNext(1);
    s.OnNext(0);
    EXPECT_EQ(r.values, (std::vector<int>{0, 1, 0}));
}

TEST(OperatorTests, DisposingTheChainEndsTheUpstreamSubscription) {
    Subject<int> s;
    ReactiveProperty<int> p(0);
    CompositeDisposable subs;
    s.Where([](int) { return true; }).Select([](int v) { return v; }).Subscribe([](int) {}).AddTo(subs);
    s.CombineLatest(p, [](int a, int b) { return a + b; }).Pairwise().Subscribe([](const Pair<int>&) {}).AddTo(subs);
    // Each chain attaches to `s` once, however many operators it has, so two chains make two
    // observers.
    EXPECT_EQ(s.ObserverCount(), 2u);
    subs.Dispose();
    EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST(OperatorTests, AChainOutlivesTheObservableObjectItWasBuiltFrom) {
    Subject<int> s;
    std::vector<int> seen;
    Disposable d;
    {
        // The chain object dies at the end of the block, before any value is sent. The
        // subscription itself has to keep the Select function alive.
        Observable<int> chain = s.Select([](int v) { return v + 1; });
        d = chain.Subscribe([&](int v) { seen.push_back(v); });
    }
    s.OnNext(1);
    EXPECT_EQ(seen, std::vector<int>{2});
}

}  // namespace
}  // namespace engine::rx
