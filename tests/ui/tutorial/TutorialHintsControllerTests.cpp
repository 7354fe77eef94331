/*
 * Drives the tutorial hints controller through fake hints and checks which of them it shows when
 * several are wished for at once. A test adds fakes to the fixture's list, hands that list with
 * ranked priority groups to a controller through Make, then sets wishes and reads each fake's
 * state. A wish is only a request: a refresh picks the first group holding a wished hint and hides
 * the later ones. The last test builds the controller from two linked containers instead.
 */
#include "core/config/TutorialConfig.h"
#include "engine/di/Container.h"
#include "ui/tutorial/TutorialHintsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

using H = ETutorialHint;

struct FakeHint final : ITutorialHint {
    explicit FakeHint(ETutorialHint type) : type(type) {}
    ETutorialHint Type() const override { return type; }
    bool IsActive() const override { return active; }
    // Counts repeats that leave the state as it was too, so a test can tell a hint that was told
    // to stay off from one that was left alone.
    void SetActive(bool on) override {
        active = on;
        ++calls;
    }
    ETutorialHint type;
    bool active = false;
    int calls = 0;
};

class HintsController : public ::testing::Test {
protected:
    std::shared_ptr<FakeHint> Add(ETutorialHint type) {
        auto hint = std::make_shared<FakeHint>(type);
        hints.push_back(hint);
        return hint;
    }
    TutorialHintsController Make(TutorialHintsController::Priorities priorities) {
        return TutorialHintsController(std::move(priorities), hints);
    }
    std::vector<std::shared_ptr<ITutorialHint>> hints;
};

TEST_F(HintsController, TheFirstGroupWithAWishedHintWinsAndHidesTheLaterGroups) {
    auto p = Add(H::Move);
    auto q = Add(H::ToUnload);
    auto r = Add(H::ToUpgrade);
    auto controller = Make({{H::Move}, {H::ToUnload, H::ToUpgrade}});
    controller.SetActive(H::ToUnload, true);
    controller.SetActive(H::ToUpgrade, true);
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(q->active);
    EXPECT_TRUE(r->active);
    // A wish in group 0 outranks both wishes of group 1, which come back below without being set
    // again.
    controller.SetActive(H::Move, true);
    EXPECT_TRUE(p->active);
    EXPECT_FALSE(q->active);
    EXPECT_FALSE(r->active);
    controller.SetActive(H::Move, false);
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(q->active);
    EXPECT_TRUE(r->active);
    // The wishes are kept apart from what shows.
    EXPECT_TRUE(controller.IsActive(H::ToUnload));
    EXPECT_FALSE(controller.IsActive(H::Move));
    EXPECT_FALSE(controller.IsActive(H::ToMap));  // never set
}

TEST_F(HintsController, AWishedHintNoGroupListsIsNeverTouched) {
    auto unlisted = Add(H::ToMap);
    auto listed = Add(H::Move);
    auto controller = Make({{H::Move}});
    controller.SetActive(H::ToMap, true);
    controller.SetActive(H::Move, true);
    // A count of zero is stronger than being inactive: not even an off call was made.
    EXPECT_EQ(unlisted->calls, 0);
    EXPECT_FALSE(unlisted->active);
    EXPECT_TRUE(listed->active);
}

TEST_F(HintsController, AHintListedTwiceIsDecidedByItsLastListing) {
    auto twice = Add(H::ToHayloft);
    auto controller = Make({{H::ToHayloft}, {H::Move}, {H::ToHayloft}});
    controller.SetActive(H::ToHayloft, true);
    EXPECT_FALSE(twice->active);  // its group-2 listing comes after the winner, group 0
    // One refresh works through the listings in order: on for group 0, then off for group 2, hence
    // two calls.
    EXPECT_EQ(twice->calls, 2);
}

TEST_F(HintsController, WishesStoredWithoutRefreshShowOnlyAtTheNextRefresh) {
    auto a = Add(H::ToHayloft);
    auto b = Add(H::ToMarket);
    auto controller = Make({{H::ToHayloft, H::ToMarket}});
    controller.SetActiveDontRefresh(H::ToHayloft, true);
    controller.SetActiveDontRefresh(H::ToMarket, true);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(a->calls, 0);
    controller.RefreshHints();
    EXPECT_TRUE(a->active);
    EXPECT_TRUE(b->active);
}

TEST_F(HintsController, EveryComponentServingAHintFollowsIt) {
    auto first = Add(H::ToIslandArrows);
    auto second = Add(H::ToIslandArrows);
    auto controller = Make({{H::ToIslandArrows}});
    controller.SetActive(H::ToIslandArrows, true);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(second->active);
}

TEST_F(HintsController, TheDeveloperHudsNoneAheadOfTheOthersHidesThemAll) {
    auto move = Add(H::Move);
    // No component serves None here, yet its wish makes group 0 win, so the choice rests on wishes
    // and not on the hints found.
    auto controller = Make({{H::None}, {H::Move}});
    controller.SetActive(H::Move, true);
    EXPECT_TRUE(move->active);
    controller.SetActive(H::None, true);
    EXPECT_FALSE(move->active);
}

TEST_F(HintsController, InitializeRefreshesTheHintsOnce) {
    auto move = Add(H::Move);
    move->active = true;  // as a scene may have left it
    auto controller = Make({{H::Move}});
    controller.Initialize();
    // No wish was set, so the refresh turns off what was left on, with one call for its one
    // listing.
    EXPECT_FALSE(move->active);
    EXPECT_EQ(move->calls, 1);
}

// The platform's controller sees its own scene's hints and the main scene's.
TEST(HintsControllerWiring, SeesTheHintsOfItsContextAndOfItsParents) {
    engine::di::Container main("Main");
    engine::di::Container platform("Platform", &main);
    auto inMain = std::make_shared<FakeHint>(H::Move);
    auto inPlatform = std::make_shared<FakeHint>(H::ToUnloadPath);
    main.Bind<ITutorialHint>().FromInstance(inMain);
    platform.Bind<ITutorialHint>().FromInstance(inPlatform);
    TutorialConfig config;
    // Both hints share one group, so both can show; in separate groups the earlier one would hide
    // the other.
    config.Priorities = {{H::Move, H::ToUnloadPath}};
    platform.BindInstance(config);
    TutorialHintsController controller(platform);
    controller.SetActive(H::Move, true);
    controller.SetActive(H::ToUnloadPath, true);
    EXPECT_TRUE(inMain->active);
    EXPECT_TRUE(inPlatform->active);
}

}  // namespace
}  // namespace game
