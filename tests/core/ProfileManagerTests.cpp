// The profile builder's repair of loaded and old profiles, and the profile manager's save
// throttle on the frame pump: first write next frame, coalescing, forced writes, the pending
// write waiting at time scale 0, focus changes, quit requests and disposal.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/profile/GameProfileManager.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/RxFrameDriver.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using IntProperty = engine::rx::ReactiveProperty<int>;

// Makes a world of the given size. The scene names just have to exist; it is their number that
// decides how many levels the builder creates.
std::shared_ptr<ScenesConfig> Islands(int count) {
    auto scenes = std::make_shared<ScenesConfig>();
    for (int i = 1; i <= count; ++i) scenes->Islands.push_back("Island" + std::to_string(i));
    return scenes;
}

class ProfileBuilder : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override { engine::Log::SetConsole(true); }

    // A loaded profile with `islands` entries already repaired once.
    std::shared_ptr<GameProfile> Loaded(int islands) {
        // Builds with the fixture's flags as they are at this moment, so a test that changes a
        // flag has to do it before calling this.
        GameProfileBuilder fresh(Islands(islands), flags);
        return fresh.NewProduct().AddMissing().GetProfile();
    }
    // Passes a profile through the whole chain for a loaded one. The island count sets the world
    // size, and so the arithmetic by which old level numbers are converted.
    std::shared_ptr<GameProfile> Repair(std::shared_ptr<GameProfile> p, int islands) {
        GameProfileBuilder builder(Islands(islands), flags);
        return builder.SetProduct(std::move(p))
            .AddMissing()
            .ResetCurrentIslandProgress()
            .OnAfterDeserialize()
            .GetProfile();
    }

    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
};

TEST_F(ProfileBuilder, ANewProfileHasOneEntryPerIslandAfterThePlaceholderWithIslandOneOpen) {
    auto p = Loaded(12);
    // 12 islands plus the empty placeholder at index 0.
    ASSERT_EQ(p->Levels.size(), 13u);
    EXPECT_EQ(p->Levels[0], nullptr);
    EXPECT_TRUE(p->Levels[1]->Unlocked.Value());
    for (int i = 2; i <= 12; ++i) EXPECT_FALSE(p->Levels[i]->Unlocked.Value()) << i;
    // The enumeration names one value more than there are upgrades in the profile, hence the minus
    // one.
    EXPECT_EQ(p->Upgrades.size(), std::size(engine::EnumNames<EUpgrade>::Entries) - 1);
    EXPECT_EQ(p->AcitveAvatar.Value(), EAvatar::Driver);

    // The flag decides both the avatar in use and the start avatar of a new profile; with the flag
    // off, the avatar in use above was Driver.
    flags->WithMowerStart = true;
    auto mower = Loaded(3);
    EXPECT_EQ(mower->AcitveAvatar.Value(), EAvatar::Mower);
    EXPECT_EQ(mower->StartAvatar, EAvatar::Mower);
}

TEST_F(ProfileBuilder, MissingEntriesAreAddedAndStoredOnesKept) {
    auto p = Loaded(3);
    // Removes one entry and changes another, so the repair has to fill the gap without resetting
    // the stored 4.
    p->Upgrades.erase(EUpgrade::HayloftCapacity);
    p->Upgrades[EUpgrade::SawCount]->SetValue(4);
    p->FarmerBackpackContent.clear();
    p->Levels.resize(2);  // a world with more islands since
    auto q = Repair(p, 3);
    EXPECT_EQ(q->Upgrades.at(EUpgrade::HayloftCapacity)->Value(), 0);
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 4);
    EXPECT_EQ(q->FarmerBackpackContent.at(EGoods::Egg), 0);
    // The list was cut to the placeholder and island 1. It grows back to 3 islands plus the
    // placeholder, and the added ones are locked.
    ASSERT_EQ(q->Levels.size(), 4u);
    EXPECT_FALSE(q->Levels[3]->Unlocked.Value());
}

struct LevelCase {
    int world;
    int stored;
    int expected;
    friend void PrintTo(const LevelCase& c, std::ostream* os) {
        *os << "world " << c.world << ", stored level " << c.stored << " -> " << c.expected;
    }
};

class ProfileBuilderLevels : public ProfileBuilder, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProfileBuilderLevels, OldInWorldLevelNumbersBecomeGlobalOnes) {
    auto p = Loaded(10);
    p->WorldNumber.SetValue(GetParam().world);
    p->LevelNumber.SetValue(GetParam().stored);
    // With 10 islands per world, world 2 and stored level 3 give (2 - 1) * 10 + 3 = 13. A stored
    // number above 10 cannot be a position inside a world, so 11 and 25 count as global already
    // and stay. In world 1 both forms are equal.
    EXPECT_EQ(Repair(p, 10)->LevelNumber.Value(), GetParam().expected);
}

// The last island of a world (10 of 10) from world 2 on is converted too.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileBuilderLevels,
                         ::testing::Values(LevelCase{2, 3, 13}, LevelCase{2, 10, 20}, LevelCase{2, 11, 11},
                                           LevelCase{1, 3, 3}, LevelCase{3, 25, 25}, LevelCase{3, 1, 21}),
                         [](const auto& info) {
                             return engine::testing::CaseName("world", info.param.world, "level", info.param.stored);
                         });

// A world number no play reaches: the conversion would pass the int range (and index Levels with
// a negative number); the island is kept in world 1 and a warning says so.
class ProfileBuilderHugeWorld : public ProfileBuilder, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProfileBuilderHugeWorld, IsRepairedWithAWarningInsteadOfOverflowing) {
    auto p = Loaded(8);
    p->WorldNumber.SetValue(GetParam().world);
    p->LevelNumber.SetValue(GetParam().stored);
    // Created before the repair, because the warning is logged during it.
    engine::LogCapture log;
    auto q = Repair(p, 8);
    EXPECT_EQ(q->LevelNumber.Value(), GetParam().expected);
    EXPECT_EQ(q->WorldNumber.Value(), 1);
    // Proves that the repaired number leads to a real entry of the list, not merely that it has
    // the expected value.
    EXPECT_EQ(q->CurrentLevel(), q->Levels[GetParam().expected]);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "beyond the level range"));
}

// With 8 islands, world 268435457 and level 1 would give 268435456 * 8 + 1 = 2147483649, just past
// the largest int, 2147483647. The stored position is kept, and the world becomes 1. Position 8 is
// included as the last one a world of 8 has.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileBuilderHugeWorld,
                         ::testing::Values(LevelCase{268435457, 1, 1}, LevelCase{268435457, 3, 3},
                                           LevelCase{2147483647, 2, 2}, LevelCase{2147483647, 8, 8}),
                         [](const auto& info) {
                             return engine::testing::CaseName("world", info.param.world, "level", info.param.stored);
                         });

TEST_F(ProfileBuilder, TheLastConvertibleWorldStillConverts) {
    auto p = Loaded(8);
    // (268435455 - 1) * 8 + 7 = 2147483639, inside the int range.
    p->WorldNumber.SetValue(268435455);
    p->LevelNumber.SetValue(7);
    auto q = Repair(p, 8);
    EXPECT_EQ(q->LevelNumber.Value(), 2147483639);
    // The global number has to split back into the same parts: 2147483638 / 8 is 268435454 with
    // remainder 6, and adding one to each gives world 268435455 and position 7.
    EXPECT_EQ(q->LevelInWorld(), 7);
    EXPECT_EQ(q->CurrentWorld(), 268435455);
}

TEST_F(ProfileBuilder, ALoadedGameStartsInItsStartAvatarWithTheIslandsProgressAtZero) {
    auto p = Loaded(3);
    // The start avatar differs from the one last in use, so the result shows which of the two wins
    // on loading.
    p->StartAvatar = EAvatar::Mower;
    p->AcitveAvatar.SetValue(EAvatar::Driver);
    p->Levels[1]->Progress = nullptr;
    auto q = Repair(p, 3);
    EXPECT_EQ(q->AcitveAvatar.Value(), EAvatar::Mower);
    ASSERT_NE(q->Levels[1]->Progress, nullptr);
    EXPECT_EQ(q->Levels[1]->Progress->Value(), 0.0f);

    // Without a start avatar the repair falls back to Driver, although Mower was the one in use.
    q->StartAvatar = EAvatar::None;
    EXPECT_EQ(Repair(q, 3)->AcitveAvatar.Value(), EAvatar::Driver);
}

TEST_F(ProfileBuilder, PartsThatFailedToReadAreMadeAnew) {
    auto p = Loaded(3);
    // A null part stands for one that could not be read. The repair has to replace it, since the
    // rest of the code reaches through these pointers.
    p->Offer = nullptr;
    p->Shop = nullptr;
    p->Tutorial = nullptr;
    p->Analitics = nullptr;
    auto q = Repair(p, 3);
    ASSERT_NE(q->Offer, nullptr);
    EXPECT_FALSE(q->Offer->NoAdsProduct->Value());
    EXPECT_FALSE(q->Offer->FreeTrolleyProduct->Value());
    EXPECT_FALSE(q->Offer->CyberOfferProduct->Value());
    EXPECT_TRUE(q->Offer->BoughtProducts->empty());
    ASSERT_NE(q->Shop, nullptr);
    EXPECT_TRUE(q->Shop->IsSkinPurchased(ESkin::Default));
    ASSERT_NE(q->Tutorial, nullptr);
    // A lost tutorial record comes back with its first steps marked as done, so the player does
    // not have to repeat them. The first upgrade stays marked as not bought.
    EXPECT_TRUE(q->Tutorial->IsMoved && q->Tutorial->IsFirstMowed && q->Tutorial->IsFirstBoostersSpawned);
    EXPECT_FALSE(q->Tutorial->IdBoughtFirstUpgrade);
    ASSERT_NE(q->Analitics, nullptr);  // the analytics read it at any time
}

TEST_F(ProfileBuilder, TheOldestFormIsConverted) {
    auto p = std::make_shared<GameProfile>();
    // The old list has no placeholder, so its index 0 becomes island 1. An island listed with 0
    // stars still counts as open, while island 4, which is not listed, stays locked.
    for (int stars : {3, 2, 0}) p->IslandsProgress.push_back(std::make_shared<IntProperty>(stars));
    p->Offer->NoAds = true;
    p->Offer->CyberOffer = true;
    p->Offer->Purchased = {static_cast<EBoost>(1)};
    // The old list of purchased boosts has to be carried over even though its new container does
    // not exist yet.
    p->Offer->Boosts = nullptr;
    auto q = Repair(p, 5);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(q->Levels[i]->Unlocked.Value()) << i;
    EXPECT_EQ(q->Levels[1]->Stars.Value(), 3);
    EXPECT_EQ(q->Levels[2]->Stars.Value(), 2);
    EXPECT_EQ(q->Levels[3]->Stars.Value(), 0);
    EXPECT_FALSE(q->Levels[4]->Unlocked.Value());
    EXPECT_TRUE(q->Offer->NoAdsProduct->Value());
    // The comparison covers order as well: the shop offer comes before the no-ads product.
    EXPECT_EQ(*q->Offer->BoughtProducts, (std::vector<EIapProduct>{EIapProduct::ShopCyberOffer, EIapProduct::NoAds}));
    ASSERT_EQ(q->Offer->Boosts->Count(), 1u);
}

// --- The manager on the frame pump, 0.1 s per frame.

class ProfileManagerThrottle : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
        // At 0.1 s per frame, the 2 s between throttled writes last 20 frames. The frame counts in
        // the tests below follow from this.
        pump.Clock().SetStep(0.1);
    }
    void TearDown() override {
        // Released first, while the scheduler, events and prefs it was given are still alive.
        manager.reset();
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // Can be called twice in one test. The second manager gets the same prefs, so it reads what
    // the first one stored, as after a restart of the game.
    GameProfileManager& Start() {
        auto store = std::make_shared<DevicePrefsSaver>(prefs);
        // The scheduler is passed without ownership, because rx owns it; the manager must
        // therefore be gone before the fixture's members are destroyed.
        manager = std::make_shared<GameProfileManager>(GameProfileManager::Collaborators{
            std::make_shared<PrefsGameSaver>(store),
            std::make_shared<GameProfileBuilder>(Islands(3), std::make_shared<FeatureFlagsConfig>()),
            std::shared_ptr<engine::rx::FrameScheduler>(std::shared_ptr<void>(), &rx.Scheduler()), events});
        manager->OnInstantiated();
        return *manager;
    }
    // Counts writes that reached the prefs, not requests to save, which is what tells coalesced
    // requests apart from real ones.
    int Writes() const { return prefs->SaveCount(); }

    engine::testing::FramePump pump;
    engine::rx::RxFrameDriver rx{pump.App()};
    std::shared_ptr<engine::MemoryPrefs> prefs = std::make_shared<engine::MemoryPrefs>();
    std::shared_ptr<engine::AppEvents> events = std::make_shared<engine::AppEvents>();
    std::shared_ptr<GameProfileManager> manager;
};

TEST_F(ProfileManagerThrottle, AFreshInstallWritesNothingUntilTheFirstRequest) {
    Start();
    pump.Pump(30);
    // Creating a new profile is not a reason to save: 3 s pass without a write, and no key
    // appears.
    EXPECT_EQ(Writes(), 0);
    EXPECT_FALSE(prefs->HasKey("GameProfile_LevelNumber"));
}

TEST_F(ProfileManagerThrottle, RequestsWriteNextFrameThenCoalesceUntilTwoSecondsAfterTheLastWrite) {
    auto& m = Start();
    m.Save();
    // The request alone writes nothing; the first write comes with the next frame.
    EXPECT_EQ(Writes(), 0);
    pump.Pump(1);
    EXPECT_EQ(Writes(), 1);

    pump.Pump(5);  // 0.5 s after the write
    m.Save();
    m.Save();  // coalesces
    // 5 + 14 frames make 1.9 s since the write, still inside the interval. The 2 frames that
    // follow bring it to 2.1 s, and both requests result in a single write.
    pump.Pump(14);
    EXPECT_EQ(Writes(), 1);
    pump.Pump(2);
    EXPECT_EQ(Writes(), 2);
    EXPECT_FALSE(m.IsSavePending());
}

TEST_F(ProfileManagerThrottle, AForcedSaveWritesAtOnceAndLeavesThePendingWriteInPlace) {
    auto& m = Start();
    m.Save();
    pump.Pump(1);
    m.Save();  // due 2 s after the first write
    // Writes a second time at once, but neither cancels nor moves the request made just before it.
    m.Save(true);
    EXPECT_EQ(Writes(), 2);
    EXPECT_TRUE(m.IsSavePending());
    // 2.1 s pass, so the pending request becomes due and makes the third write.
    pump.Pump(21);
    EXPECT_EQ(Writes(), 3);
}

TEST_F(ProfileManagerThrottle, APendingWriteWaitsWhileTheTimeScaleIsZero) {
    auto& m = Start();
    m.Save();
    pump.Pump(1);
    m.Save();
    // The wait runs on scaled time, so 50 frames at scale 0 bring the pending write no closer.
    // Once the scale is 1 again, 21 frames are enough.
    pump.GetTime().SetTimeScale(0.0f);
    pump.Pump(50);
    EXPECT_EQ(Writes(), 1);
    pump.GetTime().SetTimeScale(1.0f);
    pump.Pump(21);
    EXPECT_EQ(Writes(), 2);
}

TEST_F(ProfileManagerThrottle, LosingAndRegainingFocusWriteTwice) {
    Start();
    // No save was requested, yet each of the two focus changes writes once.
    events->SetFocused(false);
    events->SetFocused(true);
    EXPECT_EQ(Writes(), 2);
}

TEST_F(ProfileManagerThrottle, AQuitRequestOrDisposalWritesThePendingSaveAtOnce) {
    auto& m = Start();
    m.GetGameProfile()->HardCurrency.SetValue(5);
    m.Save();
    // No frame is pumped after the request: the write has to happen inside the call, because there
    // may be no further frame when the game quits.
    events->RequestQuit(engine::EQuitReason::Terminate);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(prefs->Saved().count("GameProfile_HardCurrency"), 1u);

    m.GetGameProfile()->HardCurrency.SetValue(6);
    m.Save();
    // Disposal writes the pending value 6 and drops the timer, so the frames pumped afterwards add
    // no write.
    m.Dispose();
    EXPECT_EQ(Writes(), 2);
    EXPECT_EQ(prefs->GetInt("GameProfile_HardCurrency"), 6);
    pump.Pump(30);
    EXPECT_EQ(Writes(), 2);  // nothing left to fire
}

TEST_F(ProfileManagerThrottle, AQuitWithNothingPendingStillWritesTheWholeProfile) {
    Start();
    events->RequestQuit(engine::EQuitReason::WindowClosed);
    EXPECT_EQ(Writes(), 1);
    // The prefs were empty before, so the number of stored keys shows that one write covers the
    // whole profile. Adding a saved field changes this number.
    EXPECT_EQ(prefs->Saved().size(), 20u);
}

TEST_F(ProfileManagerThrottle, TheNextRunLoadsAndRepairsWhatThisOneSaved) {
    auto& m = Start();
    m.GetGameProfile()->SoftCurrency.SetValue(123);
    m.GetGameProfile()->Levels[1]->Progress->SetValue(0.7f);
    m.GetGameProfile()->Levels[1]->Stars.SetValue(2);
    m.Save(true);
    // Destroys the first manager, so the reference m must not be used from here on. The prefs stay
    // and carry the saved values over.
    manager.reset();

    auto& next = Start();
    EXPECT_EQ(next.GetGameProfile()->SoftCurrency.Value(), 123);
    EXPECT_EQ(next.GetGameProfile()->Levels[1]->Stars.Value(), 2);
    // Stars last across runs, but progress on the current island is set to 0 on loading, even
    // though 0.7 was saved.
    EXPECT_EQ(next.GetGameProfile()->Levels[1]->Progress->Value(), 0.0f);
    EXPECT_EQ(next.GetGameProfile()->Levels.size(), 4u);
}

TEST_F(ProfileManagerThrottle, AResetReplacesTheProfileAndRequestsASave) {
    auto& m = Start();
    auto first = m.GetGameProfile();
    first->HardCurrency.SetValue(50);
    m.ResetProfile();
    // A reset puts a new object in place of the old one. Code that still holds the earlier profile
    // keeps seeing the old values, 50 here.
    EXPECT_NE(m.GetGameProfile(), first);
    EXPECT_EQ(m.GetGameProfile()->HardCurrency.Value(), 0);
    pump.Pump(1);
    EXPECT_EQ(Writes(), 1);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs->GetInt("GameProfile_HardCurrency", -1), 0);
}

}  // namespace
}  // namespace game
