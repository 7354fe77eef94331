// The world map: its tiles drawn from the saved levels, travel, scrolling to the hero's island,
// and opening and closing from the map building's zone with the HUD hidden meanwhile. The screen
// is the real one from its layout, over a headless interface.

#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "farm/buildings/Buildings.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeGameController.h"
#include "tests/support/fakes/FakeGcLevel.h"
#include "ui/hud/IHudView.h"
#include "ui/map/MapIslandController.h"
#include "ui/map/MapIslandView.h"
#include "ui/map/UiMapController.h"
#include "ui/map/UiMapScreen.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/screens/UiScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game {
namespace {

// Runs the real map screen against a profile held in memory and a fake level that records where
// the hero was sent. The basic fixture builds the screen, and a test starts the tile controllers
// itself, usually after setting up the profile, so that it can check both the state found at the
// start and later changes. The zone fixture adds the navigator, the map controller and a fake HUD,
// and is driven by setting the active building. Islands are counted from 1 and the tile list from
// 0, which the helpers convert.
template <typename T>
std::shared_ptr<T> NonOwning(T* p) {
    // The aliasing constructor with an empty owner gives a pointer without a control block:
    // nothing is deleted and nothing is kept alive, so the object must outlive every copy. A
    // weak_ptr made from it counts as expired at once.
    return std::shared_ptr<T>(std::shared_ptr<void>(), p);
}

// Keeps just the last SetActive state, which is what the zone tests compare; the other calls are
// accepted and dropped.
class Hud final : public IHudView {
public:
    void SetActive(bool state) override { active = state; }
    void SetOfferShopButtonActive(bool) override {}
    void SetNoAdOfferButtonActive(bool) override {}
    void SetUiVisibility(bool) override {}
    engine::rx::Observable<engine::rx::Unit> OnOfferShopOpen() const override { return {}; }
    engine::rx::Observable<engine::rx::Unit> OnSettingsClick() const override { return {}; }
    bool active = true;
};

// Makes a profile whose level list is indexed by island number, with the hero on island 1 of world
// 1 and that island alone unlocked.
std::shared_ptr<GameProfile> Profile(int islands) {
    auto profile = std::make_shared<GameProfile>();
    profile->Levels.clear();
    // Fills index 0, so that Levels[3] is island 3. Code that walks the list has to skip this null
    // entry.
    profile->Levels.push_back(nullptr);
    for (int i = 1; i <= islands; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(i == 1));
    profile->LevelNumber.SetValue(1);
    profile->WorldNumber.SetValue(1);
    return profile;
}

class MapScreen : public ::testing::Test {
protected:
    // Sizes both the screen and the profile, which must agree. It is also the length of a world:
    // level numbers run on from one world to the next, so level 9 is the first island of world 2.
    static constexpr int kIslands = 8;

    MapScreen() : ui(pump.App(), nullptr, nullptr, nullptr) {
        ui.SetHeadlessScreenSize({1080, 1920});
        screen = UiMapScreen::Build(pump.TestScene(), kIslands);
    }
    // The controllers borrow the tiles and the screen, so they are disposed here while those still
    // exist. The list is empty in tests that never started the tiles.
    ~MapScreen() override {
        for (auto& c : controllers) c->Dispose();
    }

    // Starts every tile's controller, as its context does.
    void StartTiles() {
        for (int i = 0; i < kIslands; ++i) {
            MapIslandView* view = screen->GetParts().tiles[static_cast<std::size_t>(i)];
            // Tile i belongs to island i + 1, whose level sits at that same index in the profile:
            // the first tile gets island 1 and Levels[1].
            controllers.push_back(std::make_unique<MapIslandController>(
                i + 1, profile->Levels[static_cast<std::size_t>(i + 1)], profile, NonOwning<IMapIslandView>(view),
                NonOwning<IGcLevel>(level.get()), NonOwning<IUiMapScreen>(screen)));
            controllers.back()->Initialize();
        }
    }
    // Takes an island number from 1 to kIslands; there is no range check.
    MapIslandView& Tile(int island) { return *screen->GetParts().tiles[static_cast<std::size_t>(island - 1)]; }
    // The content moves up as the list scrolls down, so a larger value means further down the
    // list.
    float Scrolled() const { return screen->GetParts().content->AnchoredPosition().y; }
    // The frame after showing lets the screen settle before a test reads the scroll position or
    // the active state.
    void Show() {
        screen->ShowHide(true);
        pump.Pump(1);
    }

    engine::testing::FramePump pump;
    engine::ui::UiSystem ui;
    UiMapScreen* screen = nullptr;
    std::shared_ptr<GameProfile> profile = Profile(kIslands);
    std::shared_ptr<testing::FakeGcLevel> level = std::make_shared<testing::FakeGcLevel>();
    // Stays empty until StartTiles, which gives a test the chance to change the profile first.
    std::vector<std::unique_ptr<MapIslandController>> controllers;
};

TEST_F(MapScreen, HasOneTileAPerIslandInIslandOrderAsTheFirstChildrenOfTheList) {
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Screen(), EScreen::Map);
    ASSERT_EQ(screen->GetParts().tiles.size(), static_cast<std::size_t>(kIslands));
    const auto children = screen->GetParts().content->GetTransform().Children();
    for (int i = 0; i < kIslands; ++i)
        EXPECT_EQ(&children[static_cast<std::size_t>(i)]->GetGameObject(),
                  &screen->GetParts().tiles[static_cast<std::size_t>(i)]->GetGameObject());
    // Island 1 at the top, each next one lower.
    EXPECT_GT(Tile(1).Ancor()->AnchoredPosition().y, Tile(2).Ancor()->AnchoredPosition().y);
}

// One state of island 3 and the images it should show. The mark of the hero's place replaces the
// unlocked image but not the lock, so a locked current island shows two images.
struct TileCase {
    const char* name;
    int levelNumber;  // the hero's island
    bool unlocked;
    int stars;
    bool unlockedImage, lockedImage, here;
};

class MapTile : public MapScreen, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MapTile, ShowsItsLockItsMarkAndItsStars) {
    const TileCase& c = GetParam();
    // All three values are set before the tile starts, so this checks what a controller draws from
    // the state it finds; following later changes has a test of its own.
    profile->LevelNumber.SetValue(c.levelNumber);
    profile->Levels[3]->Unlocked.SetValue(c.unlocked);
    profile->Levels[3]->Stars.SetValue(c.stars);
    StartTiles();
    MapIslandView& tile = Tile(3);
    EXPECT_EQ(tile.GetParts().number->GetText(), "3");
    EXPECT_EQ(tile.GetParts().unlocked->ActiveSelf(), c.unlockedImage);
    EXPECT_EQ(tile.GetParts().locked->ActiveSelf(), c.lockedImage);
    EXPECT_EQ(tile.GetParts().youAreHere->ActiveSelf(), c.here);
    // Star k is lit when the level has at least k stars: with 2 stars, the first and second are on
    // and the third is off.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(tile.GetParts().stars[static_cast<std::size_t>(k - 1)]->ActiveSelf(), c.stars >= k) << "star " << k;
    EXPECT_TRUE(tile.GetParts().starsBackground->ActiveSelf()) << "the controller never switches the background";
}

// With eight islands to a world, level 11 is island 11 - 8 = 3 of the second world. The profile's
// world number stays at 1 in that row, so the mark has to follow from the level number.
INSTANTIATE_TEST_SUITE_P(States, MapTile,
                         ::testing::Values(TileCase{"locked elsewhere", 1, false, 0, false, true, false},
                                           TileCase{"unlocked elsewhere two stars", 1, true, 2, true, false, false},
                                           TileCase{"current island", 3, true, 1, false, false, true},
                                           TileCase{"current island in the second world", 11, true, 3, false, false,
                                                    true},
                                           TileCase{"locked current island", 3, false, 0, false, true, true}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(MapScreen, ATileFollowsItsLevelAsItChanges) {
    StartTiles();
    MapIslandView& second = Tile(2);
    // Holds from the start, because the profile unlocks island 1 alone.
    EXPECT_TRUE(second.LockedImage());
    profile->Levels[2]->Unlocked.SetValue(true);
    profile->Levels[2]->Stars.SetValue(1);
    EXPECT_TRUE(second.UnlockedImage());
    EXPECT_FALSE(second.LockedImage());
    EXPECT_EQ(second.Stars(), 1);
    // One change of the hero's level has to redraw two tiles: the second gains the mark and loses
    // its unlocked image, and the first does the reverse.
    profile->LevelNumber.SetValue(2);
    EXPECT_TRUE(second.YouAreHere());
    EXPECT_FALSE(second.UnlockedImage());
    EXPECT_FALSE(Tile(1).YouAreHere());
    EXPECT_TRUE(Tile(1).UnlockedImage());
}

TEST_F(MapScreen, EveryTravelPressTravelsToTheTilesIslandOfTheCurrentWorldLockedOrNot) {
    // Puts the hero on level 9, the first island of world 2. A press then adds the eight islands
    // of the world before: tile 1 goes to 9 and tile 5 to 13.
    profile->WorldNumber.SetValue(2);
    profile->LevelNumber.SetValue(kIslands + 1);
    StartTiles();
    // Raises the press without the drawn button. Tile 1 is where the hero already stands and tile
    // 5 is locked, yet both travel, and a second press travels again.
    Tile(1).PressTravel();
    Tile(5).PressTravel();
    Tile(5).PressTravel();
    EXPECT_EQ(level->wentTo, (std::vector<int>{kIslands + 1, kIslands + 5, kIslands + 5}));
    // The drawn button raises the same. It is drawn on unlocked tiles other than the current
    // one only, so a player cannot skip ahead.
    Show();
    // The screen must be shown before this check, since anything below a hidden parent is inactive
    // in the hierarchy and the result would mean nothing. Tile 2 is locked and tile 1 is the
    // hero's own.
    EXPECT_FALSE(Tile(2).GetParts().travel->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Tile(1).GetParts().travel->GetGameObject().ActiveInHierarchy());
    profile->Levels[2]->Unlocked.SetValue(true);
    ASSERT_TRUE(Tile(2).GetParts().travel->GetGameObject().ActiveInHierarchy());
    Tile(2).GetParts().travel->Click();
    EXPECT_EQ(level->wentTo.back(), kIslands + 2);
}

TEST_F(MapScreen, OnTheWorldsFirstIslandTheListScrollsOnlyWhenShown) {
    // An offset that no scroll to the first island would leave, so that a scroll at the start
    // would be noticed.
    screen->GetParts().content->SetAnchoredPosition({0, 500});
    StartTiles();
    EXPECT_FLOAT_EQ(Scrolled(), 500.0f) << "not scrolled when the tiles start";
    Show();
    EXPECT_NEAR(Scrolled(), 0.0f, 0.01f);
}

TEST_F(MapScreen, ALaterIslandScrollsItsTileToTheTopAtOnceAndOnEachShow) {
    profile->LevelNumber.SetValue(3);
    StartTiles();
    // Tiles lie lower as their number grows, so the difference is positive. Island 3 is two steps
    // below the first, which makes the expected scroll 2 * step.
    const float step = Tile(1).Ancor()->AnchoredPosition().y - Tile(2).Ancor()->AnchoredPosition().y;
    EXPECT_NEAR(Scrolled(), 2 * step, 0.01f);
    // Puts the list back to the top, so that the second check proves that showing the screen
    // scrolls again.
    screen->GetParts().content->SetAnchoredPosition({0, 0});
    Show();
    EXPECT_NEAR(Scrolled(), 2 * step, 0.01f);
}

TEST_F(MapScreen, ATileNearTheEndScrollsTheListOnlyToItsEnd) {
    profile->LevelNumber.SetValue(kIslands);
    StartTiles();
    const float content = screen->GetParts().content->GetRect().size.y;
    const float view = screen->GetParts().viewport->GetRect().size.y;
    // Without more content than fits the viewport, the list would have no end to stop at and the
    // next check would prove nothing. The furthest scroll is the content's height less the
    // viewport's.
    ASSERT_GT(content, view);
    EXPECT_NEAR(Scrolled(), content - view, 0.01f);
}

// A screen with no behaviour of its own, standing in for the locked notice so that the navigator
// has something to show or leave hidden.
class PlainScreen final : public UiScreen {};

// Wires the map screen to a real navigator and map controller, so that a change of the active
// building runs the whole way to the screen and the HUD.
class MapZone : public MapScreen {
protected:
    MapZone() {
        locked = &pump.TestScene().CreateGameObject("Locked").AddComponent<PlainScreen>();
        // Given its identity and hidden before the navigator receives it, so that it starts
        // closed.
        locked->Configure(EScreen::Locked, false);
        locked->GetGameObject().SetActive(false);
        navigator = std::make_shared<UiNavigator>(
            std::vector<std::shared_ptr<IUiScreen>>{NonOwning<IUiScreen>(screen), NonOwning<IUiScreen>(locked)},
            buildings, wallet);
        // The navigator is built from the screens and the screens need the navigator, so this
        // second half of the link is made afterwards, and before Initialize.
        screen->Construct(navigator);
        locked->Construct(navigator);
        navigator->Initialize();
        controller = std::make_unique<UiMapController>(UiMapController::Deps{
            NonOwning<IHudView>(&hud), NonOwning<IUiMapScreen>(screen), buildings, navigator, scheduler});
        controller->Initialize();
        pump.Pump(1);
    }
    // Runs before the base destructor and before the HUD, navigator and buildings go, all of which
    // the controller was given.
    ~MapZone() override { controller->Dispose(); }
    bool Shown() const { return screen->GetGameObject().ActiveSelf(); }

    Hud hud;
    PlainScreen* locked = nullptr;
    std::shared_ptr<Buildings> buildings = std::make_shared<Buildings>(level);
    std::shared_ptr<testing::FakeGameController> wallet = std::make_shared<testing::FakeGameController>();
    // The times are read from the pump at each call, so the scheduler follows the frames a test
    // runs. The lambda captures the fixture, whose pump belongs to the base class and outlives
    // this member.
    std::shared_ptr<engine::rx::FrameScheduler> scheduler = std::make_shared<engine::rx::FrameScheduler>([this] {
        const auto& t = pump.GetTime();
        return engine::rx::FrameTimes{static_cast<std::int64_t>(t.FrameCount()), t.ScaledTime(), t.UnscaledTime(),
                                      t.Realtime()};
    });
    std::shared_ptr<UiNavigator> navigator;
    std::unique_ptr<UiMapController> controller;
};

TEST_F(MapZone, EnteringTheZoneOpensTheMapAndHidesTheHudLeavingItShowsTheHudAgain) {
    // No frame is pumped before the checks: the screen, its visibility and the HUD must all follow
    // within this assignment.
    buildings->Active.SetValue(EBuilding::Map);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Map);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(hud.active);
    buildings->Active.SetValue(EBuilding::None);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hud.active);
}

TEST_F(MapZone, TheCloseButtonClosesTheMapAndShowsTheHud) {
    buildings->Active.SetValue(EBuilding::Map);
    pump.Pump(1);
    // The active building is still the map at this point, so the checks also show that closing
    // inside the zone does not open the map again.
    screen->GetParts().close->Click();
    EXPECT_EQ(navigator->Screen().Value(), EScreen::None);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(hud.active);
}

TEST_F(MapZone, ALockedMapBuildingStillShowsTheMapNotTheLockedNotice) {
    // Set before the zone is entered, so that the navigator already finds the building locked when
    // it has to choose a screen.
    wallet->locked[EBuilding::Map] = true;
    buildings->Active.SetValue(EBuilding::Map);
    EXPECT_EQ(navigator->Screen().Value(), EScreen::Map);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(locked->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
