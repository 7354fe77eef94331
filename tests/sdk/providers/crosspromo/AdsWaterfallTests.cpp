/*
 * Takes creatives from a waterfall in turn and checks which comes next as marks, connection and
 * list change. The waterfall keeps two kinds of state: an index held in the object, -1 before the
 * first item, and a shown mark for each creative in the preferences, which outlives the object.
 * GetNextItem moves the index but leaves marking to the caller, so a test that wants a real
 * rotation must call MarkShown after each item, as Take does. When a round runs out, the marks are
 * cleared and the turn goes back to the front of the list.
 */
#include "sdk/providers/crosspromo/AdsWaterfall.h"

#include "engine/platform/MemoryPrefs.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sdk {
namespace {

// Derives every field from the id, so equal ids give equal promotions and a test can build one
// again for a lookup. For "a" the name is "creative_a". The default source "local" needs no
// connection.
PromotionModel Promotion(std::string id, std::string source = "local") {
    PromotionModel p;
    p.CreativeId = id;
    p.CreativeName = "creative_" + id;
    p.AndroidAppId = "com.quorlane." + id;
    p.SourceType = std::move(source);
    return p;
}

std::vector<PromotionModel> Promotions(std::initializer_list<const char*> ids) {
    std::vector<PromotionModel> out;
    for (const char* id : ids) out.push_back(Promotion(id));
    return out;
}

class AdsWaterfallTests : public ::testing::Test {
protected:
    // Takes `count` creatives in a row, marking each shown as the banner does.
    std::vector<std::string> Take(AdsWaterfall& waterfall, int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            auto next = waterfall.GetNextItem();
            if (!next) {
                // A placeholder keeps the result as long as count, so a missing creative shows up
                // at its own position.
                ids.push_back("none");
                continue;
            }
            waterfall.MarkShown(*next);
            ids.push_back(next->CreativeId);
        }
        return ids;
    }

    // Shared by all the waterfalls a test makes, so a second waterfall over it acts as the app
    // after a restart.
    engine::MemoryPrefs prefs;
    // The lambdas handed to the waterfall read this at each call, so a test can change it after
    // construction.
    bool online = true;
};

TEST_F(AdsWaterfallTests, TheShownMarkIsStoredUnderTheCreativesIdAndName) {
    AdsWaterfall waterfall(prefs, Promotions({"a"}));
    EXPECT_EQ(AdsWaterfall::ShownKey(Promotion("a")), "crosspromo_was_show_for_creative_a_creative_a");
    waterfall.MarkShown(Promotion("a"));
    // The default of -1 is neither of the stored values 0 and 1, so a missing key cannot pass for
    // a mark.
    EXPECT_EQ(prefs.GetInt("crosspromo_was_show_for_creative_a_creative_a", -1), 1);
}

TEST_F(AdsWaterfallTests, EachCreativesMarkIsItsOwnWhateverTheLengthsOfTheKeysBefore) {
    // The keys are written into one kept buffer: a short one after a long one must not keep its tail.
    AdsWaterfall waterfall(prefs, Promotions({"a_long_creative_id", "b"}));
    waterfall.MarkShown(Promotion("a_long_creative_id"));
    EXPECT_FALSE(waterfall.IsShown(Promotion("b")));
    waterfall.MarkShown(Promotion("b"));
    EXPECT_EQ(prefs.GetInt(AdsWaterfall::ShownKey(Promotion("b")), -1), 1);
    EXPECT_EQ(prefs.GetInt(AdsWaterfall::ShownKey(Promotion("a_long_creative_id")), -1), 1);
}

// Seven takes over three creatives make two full rounds and the start of a third.
TEST_F(AdsWaterfallTests, EveryCreativeIsShownOnceBeforeAnyIsShownAgain) {
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c"}));
    EXPECT_EQ(Take(waterfall, 7), (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
}

// Only the marks are stored. The second waterfall starts at index -1, passes over a and b because
// they are marked, and gives c. Then the round is over, the marks are cleared, and a and b follow.
TEST_F(AdsWaterfallTests, TheMarksSurviveARestartThroughTheStore) {
    {
        AdsWaterfall before(prefs, Promotions({"a", "b", "c"}));
        EXPECT_EQ(Take(before, 2), (std::vector<std::string>{"a", "b"}));
    }
    AdsWaterfall after(prefs, Promotions({"a", "b", "c"}));
    EXPECT_EQ(after.Index(), -1);
    EXPECT_EQ(Take(after, 3), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(AdsWaterfallTests, AWrapClearsEveryShownMark) {
    AdsWaterfall waterfall(prefs, Promotions({"a", "b"}));
    Take(waterfall, 2);
    ASSERT_TRUE(waterfall.IsShown(Promotion("a")));
    ASSERT_TRUE(waterfall.IsShown(Promotion("b")));
    auto next = waterfall.GetNextItem();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->CreativeId, "a");
    // Clearing writes 0 and keeps the key. The mark of a is 0 too, although a was just handed out,
    // because nobody has called MarkShown for it yet.
    EXPECT_EQ(prefs.GetInt(AdsWaterfall::ShownKey(Promotion("a")), -1), 0);
    EXPECT_EQ(prefs.GetInt(AdsWaterfall::ShownKey(Promotion("b")), -1), 0);
    EXPECT_EQ(waterfall.Index(), 0);
}

// Here the round is used up before the first take: all three are marked and the index is still -1.
// The search must clear the marks and try again, not answer none.
TEST_F(AdsWaterfallTests, WhenNoneIsAcceptableTheMarksAreClearedAndTheTurnStartsOver) {
    for (const char* id : {"a", "b", "c"}) prefs.SetInt(AdsWaterfall::ShownKey(Promotion(id)), 1);
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c"}));
    auto next = waterfall.GetNextItem();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->CreativeId, "a");
    EXPECT_FALSE(waterfall.IsShown(Promotion("b")));
    EXPECT_FALSE(waterfall.IsShown(Promotion("c")));
}

// Offline, the remote creative is skipped without being marked. Back online the index stands on b,
// the last item, so the wrap starts at the front: r waits for its place after a and does not jump
// ahead as the only unshown one.
TEST_F(AdsWaterfallTests, ARemoteCreativeIsSkippedOfflineAndTakenOnline) {
    std::vector<PromotionModel> list{Promotion("a"), Promotion("r", "remote"), Promotion("b")};
    AdsWaterfall waterfall(prefs, list, [this] { return online; });
    online = false;
    EXPECT_EQ(Take(waterfall, 4), (std::vector<std::string>{"a", "b", "a", "b"}));
    // Online again: the next round (the wrap clears the marks) takes it in its place.
    online = true;
    EXPECT_EQ(Take(waterfall, 3), (std::vector<std::string>{"a", "r", "b"}));
}

// Clearing the marks does not help when the connection rules out every creative, so the answer is
// none. The index returns to -1, and the first take after reconnecting therefore begins with r1.
TEST_F(AdsWaterfallTests, OnlyRemoteCreativesOfflineGiveNoneAndResetTheIndex) {
    std::vector<PromotionModel> list{Promotion("r1", "remote"), Promotion("r2", "remote")};
    AdsWaterfall waterfall(prefs, list, [this] { return online; });
    online = false;
    EXPECT_FALSE(waterfall.GetNextItem());
    EXPECT_EQ(waterfall.Index(), -1);
    online = true;
    auto next = waterfall.GetNextItem();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->CreativeId, "r1");
}

TEST_F(AdsWaterfallTests, AnEmptyListGivesNone) {
    AdsWaterfall waterfall(prefs, {});
    EXPECT_FALSE(waterfall.GetNextItem());
    EXPECT_EQ(waterfall.Index(), -1);
}

// Removing an item in front of the index must move the index down by one. After a and b it is 1;
// without a, b sits at 0 and c at 1. An index left at 1 would run past c and wrap back to b.
TEST_F(AdsWaterfallTests, RemovingACreativeKeepsTheTurnOfTheNextOne) {
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c"}));
    Take(waterfall, 2);  // a, b; the index stands on b
    waterfall.RemoveItem(Promotion("a"));
    EXPECT_EQ(waterfall.Queue().size(), 2u);
    EXPECT_EQ(Take(waterfall, 1), std::vector<std::string>{"c"});
}

// The first item is taken but not marked, so it is still acceptable and the result depends on the
// index alone.
TEST_F(AdsWaterfallTests, ResetQueueStartsFromTheFirstAgain) {
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c"}));
    auto first = waterfall.GetNextItem();
    ASSERT_TRUE(first);
    waterfall.ResetQueue();
    EXPECT_EQ(waterfall.Index(), -1);
    EXPECT_EQ(waterfall.GetNextItem()->CreativeId, "a");
}

// Asking about a creative is a pure read: it answers false and leaves no key in the store.
TEST_F(AdsWaterfallTests, ACreativeNeverSeenBeforeIsNotShown) {
    AdsWaterfall waterfall(prefs, Promotions({"a"}));
    EXPECT_FALSE(waterfall.IsShown(Promotion("a")));
    EXPECT_FALSE(prefs.HasKey(AdsWaterfall::ShownKey(Promotion("a"))));
}

TEST_F(AdsWaterfallTests, MarksAndTheirClearingAreStoredAtOnceSoACrashLosesNone) {
    {
        AdsWaterfall before(prefs, Promotions({"a", "b", "c"}));
        // a, b, c, then the wrap clears them and a comes again.
        EXPECT_EQ(Take(before, 4), (std::vector<std::string>{"a", "b", "c", "a"}));
    }
    // Drops whatever was set but not saved. What remains must be a at 1 with b and c at 0, which
    // gives b and c next; losing the clearing or the last mark would bring a first.
    prefs.DiscardUnsaved();
    AdsWaterfall after(prefs, Promotions({"a", "b", "c"}));
    EXPECT_EQ(Take(after, 2), (std::vector<std::string>{"b", "c"}));
}

// The index stood on the removed item at 0. The next item slides into that place, so the index has
// to fall back for b not to be skipped in favour of c.
TEST_F(AdsWaterfallTests, RemovingTheCurrentCreativeGivesTheOneAfterItNext) {
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c"}));
    EXPECT_EQ(Take(waterfall, 1), std::vector<std::string>{"a"});
    waterfall.RemoveItem(Promotion("a"));
    EXPECT_EQ(Take(waterfall, 1), std::vector<std::string>{"b"});
}

// Two near matches surround the target: one shares its id, the other its name. Both must stay, and
// so must the list when the creative asked for is not in it.
TEST_F(AdsWaterfallTests, RemovingTakesTheCreativeOfThatIdAndNameOnly) {
    PromotionModel sameId = Promotion("a");
    sameId.CreativeName = "other_name";
    PromotionModel sameName = Promotion("b");
    sameName.CreativeName = Promotion("a").CreativeName;
    AdsWaterfall waterfall(prefs, {sameId, sameName, Promotion("a")});
    waterfall.RemoveItem(Promotion("a"));
    ASSERT_EQ(waterfall.Queue().size(), 2u);
    EXPECT_EQ(waterfall.Queue()[0].CreativeName, "other_name");
    EXPECT_EQ(waterfall.Queue()[1].CreativeId, "b");
    waterfall.RemoveItem(Promotion("zzz"));
    EXPECT_EQ(waterfall.Queue().size(), 2u);
}

struct RefreshCase {
    const char* name;
    int taken;     // creatives taken before the refresh (the index stands on the last)
    int newCount;  // length of the new list
    int index;     // the index after the refresh
};

class RefreshQueueTest : public AdsWaterfallTests, public ::testing::WithParamInterface<RefreshCase> {};

// The index is carried over as its remainder by the new length: 4 into 3 gives 1, and 3 into 2
// gives 1. An index of -1 stays -1, and an empty list gives -1, since there is no length to divide
// by.
TEST_P(RefreshQueueTest, KeepsTheIndexModuloTheNewLength) {
    const RefreshCase& c = GetParam();
    AdsWaterfall waterfall(prefs, Promotions({"a", "b", "c", "d", "e"}));
    // Nothing is marked here, so each take moves on by one and the index ends at taken - 1. No
    // case takes more than the five creatives, so there is no wrap.
    for (int i = 0; i < c.taken; ++i) waterfall.GetNextItem();
    std::vector<PromotionModel> fresh;
    for (int i = 0; i < c.newCount; ++i) fresh.push_back(Promotion("n" + std::to_string(i)));
    waterfall.RefreshQueue(fresh);
    EXPECT_EQ(waterfall.Index(), c.index);
    EXPECT_EQ(waterfall.Queue().size(), static_cast<std::size_t>(c.newCount));
}

// The case names contain spaces, which GoogleTest does not accept in test names, so CaseName
// converts them.
INSTANTIATE_TEST_SUITE_P(Cases, RefreshQueueTest,
                         ::testing::Values(RefreshCase{"index 4 into 3", 5, 3, 1},
                                           RefreshCase{"index 2 into 3", 3, 3, 2},
                                           RefreshCase{"index 3 into 2", 4, 2, 1},
                                           RefreshCase{"index 1 into 5", 2, 5, 1}, RefreshCase{"not started", 0, 3, -1},
                                           RefreshCase{"into none", 3, 0, -1}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

}  // namespace
}  // namespace sdk
