/*
 * Checks a value holder that tells subscribers its current value at once and later changes as they
 * happen. The tests record deliveries in a vector, set values and compare, for properties written
 * directly, for read-only views and for properties derived from other streams. Notification is
 * synchronous, so even a change made inside a handler is complete when Subscribe or SetValue
 * returns.
 */
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

TEST(ReactivePropertyTests, ReplaysTheCurrentValueToEachNewSubscriber) {
    ReactiveProperty<int> level(3);
    std::vector<int> first, second;
    auto a = level.Subscribe([&](int v) { first.push_back(v); });
    level.SetValue(4);
    // The late subscriber gets the 4 alone: the current value is replayed, not the history.
    auto b = level.Subscribe([&](int v) { second.push_back(v); });
    EXPECT_EQ(first, (std::vector<int>{3, 4}));
    EXPECT_EQ(second, std::vector<int>{4});
    EXPECT_EQ(level.Value(), 4);
}

TEST(ReactivePropertyTests, NotifiesOnlyOnChangeUnlessForced) {
    ReactiveProperty<std::string> name("a");
    std::vector<std::string> seen;
    auto d = name.Subscribe([&](const std::string& v) { seen.push_back(v); });
    name.SetValue("a");
    name.SetValue("b");
    name.SetValue("b");
    // The two earlier SetValue calls with an equal value were dropped. This call skips the
    // comparison, which accounts for the second "b".
    name.SetValueAndForceNotify("b");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(ReactivePropertyTests, AReadOnlyViewSeesTheSameValueAndChanges) {
    ReactiveProperty<int> coins(10);
    // Constructing a view from the property shares its state instead of taking a snapshot, so it
    // later reads 12 just as the plain reference does.
    ReadOnlyReactiveProperty<int> view = coins;
    const ReadOnlyReactiveProperty<int>& ref = coins;
    std::vector<int> seen;
    auto d = view.Subscribe([&](int v) { seen.push_back(v); });
    coins.SetValue(12);
    EXPECT_EQ(view.Value(), 12);
    EXPECT_EQ(ref.Value(), 12);
    EXPECT_EQ(seen, (std::vector<int>{10, 12}));
}

TEST(ReactivePropertyTests, AChangeMadeByTheReplayHandlerReachesThatSubscriber) {
    ReactiveProperty<int> value(0);
    std::vector<int> seen;
    // The nested SetValue runs before Subscribe has returned. The subscriber must already be
    // registered at that point or it would miss the 1, and the test for 0 keeps the handler from
    // recursing.
    auto d = value.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 0) value.SetValue(1);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(value.Value(), 1);
}

TEST(ReactivePropertyTests, DerivedPropertyFollowsItsSourceAndReportsChangesOnly) {
    ReactiveProperty<int> hay(0);
    ReactiveProperty<int> trunkSize(5);
    // The result starts as 0 >= 5, false. Hay at 3 is still false and is not reported, 5 >= 5
    // gives true, and raising the trunk size to 8 gives false again.
    auto isFull = hay.CombineLatest(trunkSize, [](int h, int size) { return h >= size; }).ToReadOnlyReactiveProperty();
    std::vector<bool> seen;
    auto d = isFull.Subscribe([&](bool v) { seen.push_back(v); });
    hay.SetValue(3);
    hay.SetValue(5);
    trunkSize.SetValue(8);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(isFull.Value());
}

TEST(ReactivePropertyTests, DerivedPropertyWithoutValueThrowsOnRead) {
    Subject<int> source;
    // A subject has no current value to replay, so the derived property is empty until the first
    // OnNext, and reading it before then throws.
    auto latest = source.ToReadOnlyReactiveProperty();
    EXPECT_FALSE(latest.HasValue());
    EXPECT_THROW((void)latest.Value(), std::logic_error);
    source.OnNext(7);
    EXPECT_EQ(latest.Value(), 7);
    // The source has already sent 7, but it keeps nothing for newcomers, so this property starts
    // from the given 1.
    auto withInitial = source.ToReadOnlyReactiveProperty(1);
    EXPECT_EQ(withInitial.Value(), 1);
}

TEST(ReactivePropertyTests, MovedPropertyKeepsItsSubscribers) {
    ReactiveProperty<int> a(1);
    std::vector<int> seen;
    auto d = a.Subscribe([&](int v) { seen.push_back(v); });
    // The subscriptions move along with the value. `d` was obtained from `a` and its handler now
    // hears changes made through `b`.
    ReactiveProperty<int> b(std::move(a));
    b.SetValue(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine::rx
