/*
 * Checks which events an observable list and an observable dictionary raise for each kind of
 * change, and in what order. Handlers append text to one shared log, so a single comparison covers
 * both content and sequence, including changes that must stay silent. The tests also query the
 * containers directly, to show that handlers see the updated contents and that failed operations
 * leave things as they were.
 */
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::rx {
namespace {

TEST(ReactiveCollectionTests, ReportsEveryKindOfChange) {
    ReactiveCollection<int> boosts;
    std::vector<std::string> log;
    CompositeDisposable subs;
    boosts.ObserveAdd()
        .Subscribe([&](const CollectionAddEvent<int>& e) {
            log.push_back("add " + std::to_string(e.Index) + ":" + std::to_string(e.Value));
        })
        .AddTo(subs);
    boosts.ObserveRemove()
        .Subscribe([&](const CollectionRemoveEvent<int>& e) {
            log.push_back("remove " + std::to_string(e.Index) + ":" + std::to_string(e.Value));
        })
        .AddTo(subs);
    boosts.ObserveReplace()
        .Subscribe([&](const CollectionReplaceEvent<int>& e) {
            log.push_back("replace " + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
        })
        .AddTo(subs);
    boosts.ObserveReset().Subscribe([&] { log.push_back("reset"); }).AddTo(subs);
    boosts.ObserveCountChanged()
        .Subscribe([&](std::size_t n) { log.push_back("count " + std::to_string(n)); })
        .AddTo(subs);

    // A change is logged before the count that follows from it: "add 0:3", then "count 1". Set
    // swaps a value without altering the size, so "replace 3>5" has no count after it.
    boosts.Add(3);
    boosts.Add(4);
    boosts.Set(0, 5);
    // Remove searches by value, and the 5 sits at index 0 because Set put it there. The 9 is not
    // found, so the call returns false and adds nothing to the log.
    EXPECT_TRUE(boosts.Remove(5));
    EXPECT_FALSE(boosts.Remove(9));
    // One element, the 4, is still present. Clear reports a single reset and then the count, with
    // no remove event for that element.
    boosts.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"add 0:3", "count 1", "add 1:4", "count 2", "replace 3>5", "remove 0:5",
                                             "count 1", "reset", "count 0"}));
    EXPECT_EQ(boosts.Count(), 0u);
}

TEST(ReactiveCollectionTests, HandlersSeeTheChangedCollection) {
    ReactiveCollection<int> items{1, 2};
    bool containsOnAdd = false;
    // The handler looks the value up in the collection, so the element has to be stored before the
    // event is raised.
    auto d = items.ObserveAdd().Subscribe(
        [&](const CollectionAddEvent<int>& e) { containsOnAdd = items.Contains(e.Value); });
    items.Add(7);
    EXPECT_TRUE(containsOnAdd);
    EXPECT_EQ(items.IndexOf(7), 2u);
    // The list holds three elements by now. An index past the end throws instead of being ignored.
    EXPECT_THROW(items.RemoveAt(5), std::out_of_range);
}

TEST(ReactiveDictionaryTests, AddReplaceRemoveResetInInsertionOrder) {
    ReactiveDictionary<std::string, int> market;
    std::vector<std::string> log;
    CompositeDisposable subs;
    market.ObserveAdd().Subscribe([&](const auto& e) { log.push_back("add " + e.Key); }).AddTo(subs);
    market.ObserveReplace()
        .Subscribe([&](const auto& e) {
            log.push_back("replace " + e.Key + " " + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
        })
        .AddTo(subs);
    market.ObserveRemove().Subscribe([&](const auto& e) { log.push_back("remove " + e.Key); }).AddTo(subs);
    market.ObserveReset().Subscribe([&] { log.push_back("reset"); }).AddTo(subs);

    market.Set("milk", 1);
    market.Add("eggs", 2);
    // Set on an existing key replaces the value in place: "milk" stays ahead of "eggs" in the
    // iteration below. On a missing key, as in the first call, the same method reports an add.
    market.Set("milk", 3);
    // Unlike Set, Add refuses a key that is present. The stored 3 stays and no event is raised, or
    // the final log would show one.
    EXPECT_THROW(market.Add("milk", 4), std::invalid_argument);
    std::vector<std::string> keys;
    for (const auto& [key, value] : market) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"milk", "eggs"}));
    int eggs = 0;
    EXPECT_TRUE(market.TryGetValue("eggs", eggs));
    EXPECT_EQ(eggs, 2);
    // Find signals absence with a null pointer, so callers need a check before they dereference.
    EXPECT_EQ(market.Find("wool"), nullptr);
    EXPECT_TRUE(market.Remove("milk"));
    // The key is already gone: false, and no second "remove milk" in the log.
    EXPECT_FALSE(market.Remove("milk"));
    // "eggs" is still stored here, yet it gets no remove event of its own, just the reset.
    market.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"add milk", "add eggs", "replace milk 1>3", "remove milk", "reset"}));
}

}  // namespace
}  // namespace engine::rx
