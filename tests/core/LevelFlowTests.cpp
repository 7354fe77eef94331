// The level flow: stars at the three thresholds with the unlock of the next island, travel by
// delta and its refusals, the travel order, and the loading-complete gate's orderings.

#include "core/config/GameplayConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/level/GcLevel.h"
#include "core/level/GcLevelVeil.h"
#include "core/level/IVeil.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/startup/IScenesManager.h"
#include "engine/core/Log.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/RxFrameDriver.h"
#include "services/IIapFacade.h"
#include "services/IRemoteConfigLoader.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeProfileManager.h"
#include "tests/support/fakes/FakeScenesManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace game {
namespace {

// A profile of 5 islands, the first open.
std::shared_ptr<GameProfile> FiveIslands() {
    auto profile = std::make_shared<GameProfile>();
    // Entry 0 is an empty placeholder, so a level number can be used directly as an index. Code
    // that walks the list has to skip it.
    profile->Levels.push_back(nullptr);
    for (int i = 1; i <= 5; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(i == 1));
    return profile;
}

class FakeVeil final : public IVeil {
public:
    explicit FakeVeil(std::vector<std::string>& log) : _log(log) {}
    // Runs the action before returning, so whatever happens behind the veil is logged right after
    // "veil" and needs no frame to pass.
    void DoVeil(std::function<void()> action) override {
        _log.push_back("veil");
        shown = true;
        action();
    }
    void DoUnveil() override {
        _log.push_back("unveil");
        shown = false;
    }
    bool shown = true;

private:
    // Held by reference, so the log has to outlive the veil; the fixture declares the log first
    // for that reason.
    std::vector<std::string>& _log;
};

class FakeIap final : public IIapFacade {
public:
    // Counts calls only, so a test can see how often the level flow asks for the price choice.
    void SelectPricesAB() override { ++calls; }
    int calls = 0;
};

class FakeLoader final : public IRemoteConfigLoader {
public:
    FakeLoader() : _property(_states.ToReadOnlyReactiveProperty()) {}
    const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& State() const override { return _property; }
    // Stands for the end of the remote config load; a test calls it when it wants that event to
    // happen.
    void Finish(ERemoteConfigState state) { _states.OnNext(state); }

private:
    // The property is built from this subject in the constructor, so the subject has to be
    // declared first.
    engine::rx::Subject<ERemoteConfigState> _states;
    engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState> _property;
};

class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // Five names to match the five islands of the profile. Level numbers from 6 on therefore
        // belong to a later world.
        scenesConfig->Islands = {"I1", "I2", "I3", "I4", "I5"};
        // The three thresholds that the star tests are built around: 0.3, 0.6 and 0.9.
        gameplay->FirstRewardRate = 0.3f;
        gameplay->SecondRewardRate = 0.6f;
        gameplay->ThirdRewardRate = 0.9f;
        Profile().Levels[1]->ResetProgress();
        // Island loads and unloads go into the shared log with the level number each saw.
        scenes->record = [this](const std::string& call) {
            // The number is read at the moment of the call. That is how "unload 1" followed by
            // "load 2" proves that the profile changed between the two steps.
            log.push_back(call == "reload" ? call : call + " " + std::to_string(Profile().LevelNumber.Value()));
        };
    }
    void TearDown() override {
        // Only tests that called MakeVeilLevel have this object. It is disposed here while the
        // fixture's other members still exist.
        if (veilLevel) veilLevel->Dispose();
        engine::Log::SetConsole(true);
    }

    // Built anew at each call but always from the same shared fakes, so a plain level and a veiled
    // one act on the same profile and scenes.
    GcLevel::Collaborators Collaborators() { return {profiles, scenes, scenesConfig, gameplay}; }
    GameProfile& Profile() { return *profiles->profile; }

    // Creates and initialises the veiled level, then notes the frame number each time loading
    // completes. Tests compare these numbers with the frame of the triggering event.
    GcLevelVeil& MakeVeilLevel() {
        // The scheduler belongs to rx, so it is passed as a shared pointer with an empty owner,
        // which never deletes it. The readiness callback reads sdkReady when it is called, so a
        // test can change the flag after construction.
        veilLevel = std::make_unique<GcLevelVeil>(
            Collaborators(), GcLevelVeil::VeilCollaborators{
                                 veil, iap, loader,
                                 std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler()),
                                 [this] { return sdkReady; }});
        veilLevel->Initialize();
        veilLevel->OnLoadingComplete()
            .Subscribe([this] { completeFrames.push_back(pump.GetTime().FrameCount()); })
            .AddTo(subs);
        return *veilLevel;
    }

    // The order of these members matters. The pump comes before rx, which is built on its app, and
    // the log comes before the veil, which keeps a reference to it. Destruction runs in reverse,
    // so subs goes before the level and the frame list.
    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    std::vector<std::string> log;
    std::shared_ptr<testing::FakeProfileManager> profiles =
        std::make_shared<testing::FakeProfileManager>(FiveIslands());
    std::shared_ptr<testing::FakeScenesManager> scenes = std::make_shared<testing::FakeScenesManager>();
    std::shared_ptr<ScenesConfig> scenesConfig = std::make_shared<ScenesConfig>();
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<FakeVeil> veil = std::make_shared<FakeVeil>(log);
    std::shared_ptr<FakeIap> iap = std::make_shared<FakeIap>();
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    std::unique_ptr<GcLevelVeil> veilLevel;
    std::vector<std::uint64_t> completeFrames;
    engine::rx::CompositeDisposable subs;
    bool sdkReady = true;
};

// A row gives the stars at the start, the progress values reported one after another, and the
// stars expected at the end.
struct StarCase {
    std::vector<float> reports;
    int startStars;
    int expectedStars;
    std::string Reports() const {
        std::ostringstream text;
        // Puts the separator in front of each value but the first, so {0.3, 0.5} becomes "0.3,
        // 0.5". Both the failure text and the case name use it.
        for (std::size_t i = 0; i < reports.size(); ++i) text << (i ? ", " : "") << reports[i];
        return text.str();
    }
    friend void PrintTo(const StarCase& c, std::ostream* os) {
        *os << "stars " << c.startStars << ", reports " << c.Reports() << " -> stars " << c.expectedStars;
    }
};

class LevelFlowStars : public LevelFlow, public ::testing::WithParamInterface<StarCase> {};

TEST_P(LevelFlowStars, OneStarPerReportPastAStrictThreshold) {
    GcLevel level(Collaborators());
    Profile().Levels[1]->Stars.SetValue(GetParam().startStars);
    // One report earns at most one star, even if it passes several thresholds. From 0 stars a
    // single 1.0 gives 1 star, and three such reports are needed for 3.
    for (float p : GetParam().reports) level.SetProgress(p);
    EXPECT_EQ(level.CurrentLevelStars(), GetParam().expectedStars);
}

// The comparison is strict: 0.3 earns nothing and 0.3001 earns a star. Only the threshold of the
// next star counts, so from 2 stars 0.89 changes nothing and 0.91 gives the third. From 1 star,
// 0.61 passes 0.6, but 0.62 is then measured against 0.9. A fourth report of 1.0 leaves the count
// at 3.
INSTANTIATE_TEST_SUITE_P(Thresholds, LevelFlowStars,
                         ::testing::Values(StarCase{{1.0f}, 0, 1}, StarCase{{1.0f, 1.0f}, 0, 2},
                                           StarCase{{1.0f, 1.0f, 1.0f, 1.0f}, 0, 3}, StarCase{{0.3f}, 0, 0},
                                           StarCase{{0.3001f}, 0, 1}, StarCase{{0.0f, 0.5f, 0.89f}, 2, 2},
                                           StarCase{{0.0f, 0.91f}, 2, 3}, StarCase{{0.61f, 0.62f}, 1, 2}),
                         [](const auto& info) {
                             return engine::testing::CaseName("start", info.param.startStars, "reports",
                                                              info.param.Reports());
                         });

TEST_F(LevelFlow, TheFirstStarUnlocksTheNextIslandOfTheWorldOnly) {
    GcLevel level(Collaborators());
    std::vector<int> unlocked, stars;
    level.OnLevelUnlock().Subscribe([&](int m) { unlocked.push_back(m); }).AddTo(subs);
    level.OnStarReceived().Subscribe([&](int s) { stars.push_back(s); }).AddTo(subs);
    // 0.5 passes 0.3 and gives the first star, which opens island 2. The next report, 0.7, passes
    // 0.6 and gives the second star, which opens nothing.
    level.SetProgress(0.5f);
    level.SetProgress(0.7f);
    EXPECT_EQ(unlocked, std::vector<int>{2});
    EXPECT_EQ(stars, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Profile().Levels[2]->Unlocked.Value());

    // The last island of the world unlocks nothing, without an error.
    Profile().SetCurrentLevel(5);
    level.SetProgress(0.5f);
    EXPECT_EQ(unlocked, std::vector<int>{2});
    // An island whose next one is already open unlocks nothing either.
    Profile().SetCurrentLevel(1);
    // With the stars back at 0 the same report earns a first star again, while island 2 is still
    // open from before.
    Profile().Levels[1]->Stars.SetValue(0);
    EXPECT_NO_THROW(level.SetProgress(0.5f));
    EXPECT_EQ(unlocked, std::vector<int>{2});
}

TEST_F(LevelFlow, ProgressIsCappedAtOneAndReadsZeroBeforeItWasEverSet) {
    GcLevel level(Collaborators());
    // A level without a progress property has to read as 0 and must still accept an increase.
    Profile().Levels[1]->Progress = nullptr;
    EXPECT_EQ(level.CurrentProgress(), 0.0f);
    std::vector<float> changes;
    level.OnLevelProgressChange().Subscribe([&](float p) { changes.push_back(p); }).AddTo(subs);
    level.IncreaseProgress(0.4f);
    level.IncreaseProgress(0.8f);
    // 0.4 + 0.8 would be 1.2; subscribers receive the capped value, not the raw sum.
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1.0f}));
}

TEST_F(LevelFlow, TravelRaisesOnTravelFirstThenSwapsTheIslandAroundTheProfileChange) {
    GcLevel level(Collaborators());
    // Writes into the same log as the scene calls, so one comparison shows that the travel signal
    // comes before the unload.
    level.OnTravel().Subscribe([&](int n) { log.push_back("travel " + std::to_string(n)); }).AddTo(subs);
    Profile().Levels[1]->Stars.SetValue(2);
    Profile().Levels[1]->Progress->SetValue(0.8f);
    // A restart is a travel to the current island: it unloads and loads level 1, keeps the 2
    // stars, sets progress to 0 and saves once.
    level.RestartIsland();
    EXPECT_EQ(log, (std::vector<std::string>{"travel 1", "unload 1", "load 1"}));
    EXPECT_EQ(Profile().Levels[1]->Stars.Value(), 2);
    EXPECT_EQ(Profile().Levels[1]->Progress->Value(), 0.0f);
    EXPECT_EQ(profiles->saves.size(), 1u);
}

struct DeltaCase {
    int from;
    int delta;
    int to;  // 0: no travel
    friend void PrintTo(const DeltaCase& c, std::ostream* os) {
        *os << "level " << c.from << " by " << c.delta << " -> ";
        if (c.to)
            *os << "level " << c.to;
        else
            *os << "no travel";
    }
};

class LevelFlowDelta : public LevelFlow, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(LevelFlowDelta, DeltaTravelClampsAtOneAndSkipsANonMove) {
    GcLevel level(Collaborators());
    Profile().LevelNumber.SetValue(GetParam().from);
    std::vector<int> travels;
    level.OnTravel().Subscribe([&](int n) { travels.push_back(n); }).AddTo(subs);
    // The query and the action are checked against the same row, because a caller that asks first
    // must get the answer the travel then acts on.
    EXPECT_EQ(level.CanGoToIslandDelta(GetParam().delta), GetParam().to != 0);
    level.TryGoToIslandDelta(GetParam().delta);
    EXPECT_EQ(travels, GetParam().to ? std::vector<int>{GetParam().to} : std::vector<int>{});
}

// From 3 by -5 gives -2, which is raised to 1. From 1 by -1 is also raised to 1, but that is the
// current level, so no travel takes place. From 4 by 3 gives 7, which is allowed although the
// world has 5 islands.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFlowDelta,
                         ::testing::Values(DeltaCase{3, -5, 1}, DeltaCase{1, -1, 0}, DeltaCase{2, 0, 0},
                                           DeltaCase{4, 3, 7}),
                         [](const auto& info) {
                             return engine::testing::CaseName("from", info.param.from, "by", info.param.delta);
                         });

TEST_F(LevelFlow, TravelBelowLevelOneOrDuringAnIslandLoadIsRefusedWithAWarning) {
    GcLevel level(Collaborators());
    int travels = 0;
    level.OnTravel().Subscribe([&] { ++travels; }).AddTo(subs);
    // Has to exist before the refused calls, since it collects the warnings they log.
    engine::LogCapture capture;
    level.GoToIsland(0);
    EXPECT_EQ(travels, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "below 1"));

    level.GoToIsland(12);  // beyond this world: a later world's island
    EXPECT_EQ(travels, 1);
    EXPECT_EQ(Profile().LevelNumber.Value(), 12);
    // The travel to 12 started a load that the fake does not finish by itself, so this request is
    // refused and the count stays at 1.
    level.GoToNextIsland();
    EXPECT_EQ(travels, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "still loading"));
    // Reports the island as loaded, which lets travel start again.
    scenes->islandLoaded.Execute();
    level.GoToNextIsland();
    EXPECT_EQ(travels, 2);
}

TEST_F(LevelFlow, ResetGameReloadsTheScenesWithTheProfileReset) {
    GcLevel level(Collaborators());
    level.ResetGame();
    // The bare "reload" shows that a reset goes through a scene reload and not through the unload
    // and load steps of a travel.
    EXPECT_EQ(log, std::vector<std::string>{"reload"});
    EXPECT_EQ(profiles->resets, 1);
}

TEST_F(LevelFlow, TheGateOpensOneFrameAfterTheIslandWhenTheRemoteStateCameFirst) {
    auto& level = MakeVeilLevel();
    loader->Finish(ERemoteConfigState::TimeOut);
    // Several frames pass to prove that the remote state alone does not open the gate.
    pump.Pump(3);
    EXPECT_TRUE(completeFrames.empty());
    scenes->islandLoaded.Execute();
    const auto loadedAt = pump.GetTime().FrameCount();
    // Both conditions hold now, yet the level does not count as loaded until the next frame.
    EXPECT_FALSE(level.IsLevelLoaded());
    pump.Pump(1);
    ASSERT_EQ(completeFrames.size(), 1u);
    EXPECT_EQ(completeFrames[0], loadedAt + 1);
    EXPECT_TRUE(level.IsLevelLoaded());
    EXPECT_FALSE(veil->shown);
    // Opening the gate also asks once for the price choice.
    EXPECT_EQ(iap->calls, 1);
}

TEST_F(LevelFlow, TheGateOpensOneFrameAfterTheRemoteStateWhenTheIslandCameFirst) {
    MakeVeilLevel();
    scenes->islandLoaded.Execute();
    pump.Pump(3);
    EXPECT_TRUE(completeFrames.empty());
    loader->Finish(ERemoteConfigState::Received);
    const auto at = pump.GetTime().FrameCount();
    // Pumps one frame more than needed, so the comparison would also catch a second opening.
    pump.Pump(2);
    EXPECT_EQ(completeFrames, std::vector<std::uint64_t>{at + 1});
}

TEST_F(LevelFlow, EveryTravelOpensTheGateOnceAndThePriceTableIsChosenOnce) {
    auto& level = MakeVeilLevel();
    loader->Finish(ERemoteConfigState::TimeOut);
    scenes->islandLoaded.Execute();
    pump.Pump(2);
    level.GoToNextIsland();
    // Travel puts the level back to not loaded at once, so code that checks this flag does not act
    // on the old island.
    EXPECT_FALSE(level.IsLevelLoaded());
    EXPECT_TRUE(veil->shown);
    // "unveil" comes from the first opening. The veil then goes up before the old island is
    // unloaded, and the load already sees level 2.
    EXPECT_EQ(log, (std::vector<std::string>{"unveil", "veil", "unload 1", "load 2"}));
    // The remote state is not sent again: the one received earlier stays valid and pairs with each
    // new island load.
    scenes->islandLoaded.Execute();
    pump.Pump(2);
    EXPECT_EQ(completeFrames.size(), 2u);
    EXPECT_EQ(iap->calls, 2);  // the catalogue itself ignores every call after its first
    EXPECT_TRUE(level.IsLevelLoaded());
}

TEST_F(LevelFlow, APairWhileTheSdkIsNotReadyIsDroppedUntilTheNextIslandLoad) {
    MakeVeilLevel();
    sdkReady = false;
    // Both events arrive, but the readiness check fails on the pair, so the gate stays shut.
    loader->Finish(ERemoteConfigState::TimeOut);
    scenes->islandLoaded.Execute();
    pump.Pump(5);
    EXPECT_TRUE(completeFrames.empty());
    sdkReady = true;
    pump.Pump(5);
    EXPECT_TRUE(completeFrames.empty());  // tested, not awaited
    // A new island load forms a new pair, and this time the readiness check passes.
    scenes->islandLoaded.Execute();
    pump.Pump(1);
    EXPECT_EQ(completeFrames.size(), 1u);
}

}  // namespace
}  // namespace game
