// The profile's world arithmetic, island travel bookkeeping and the world reset.

#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"
#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// A repaired profile with the given number of islands per world and every upgrade present.
std::shared_ptr<GameProfile> MakeProfile(int islands) {
    auto profile = std::make_shared<GameProfile>();
    // Slot 0 stays null so that islands can be indexed from 1. Ten islands therefore make a list
    // of eleven entries, and only island 1 starts unlocked.
    profile->Levels.push_back(nullptr);
    for (int i = 1; i <= islands; ++i) profile->Levels.push_back(std::make_shared<LevelProfile>(i == 1));
    // The tests reach upgrades through operator[] and dereference the result at once. A type left
    // out here would give a null pointer there.
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries) {
        if (entry.value == EUpgrade::None) continue;
        profile->Upgrades[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    }
    return profile;
}

// One row of the table: a global level, then the island and the world it must map to.
struct WorldCase {
    int level;
    int levelInWorld;
    int world;
    friend void PrintTo(const WorldCase& c, std::ostream* os) {
        *os << "level " << c.level << " -> island " << c.levelInWorld << " of world " << c.world;
    }
};

class ProfileWorldArithmetic : public ::testing::TestWithParam<WorldCase> {};

// Levels, islands and worlds all count from 1. With ten islands, level 20 is island (20 - 1) % 10
// + 1 = 10 of world (20 - 1) / 10 + 1 = 2. A plain 20 % 10 would give 0, which is the null slot.
TEST_P(ProfileWorldArithmetic, MapsGlobalLevelOntoWorldAndIsland) {
    auto profile = MakeProfile(10);
    profile->LevelNumber.SetValue(GetParam().level);
    EXPECT_EQ(profile->ToLevelInWorld(GetParam().level), GetParam().levelInWorld);
    EXPECT_EQ(profile->LevelInWorld(), GetParam().levelInWorld);
    EXPECT_EQ(profile->CurrentWorld(), GetParam().world);
    EXPECT_EQ(profile->CurrentLevel(), profile->Levels[GetParam().levelInWorld]);
}

INSTANTIATE_TEST_SUITE_P(TenIslands, ProfileWorldArithmetic,
                         ::testing::Values(WorldCase{1, 1, 1}, WorldCase{10, 10, 1}, WorldCase{11, 1, 2},
                                           WorldCase{20, 10, 2}, WorldCase{23, 3, 3}));

// The offset is the number of levels in the worlds before this one: (3 - 1) * 10 = 20 for world 3
// and 0 for world 1. Only WorldNumber is set here, so the result has to follow from it.
TEST(ProfileWorld, LevelsOffsetFollowsTheWorldNumber) {
    auto profile = MakeProfile(10);
    profile->WorldNumber.SetValue(3);
    EXPECT_EQ(profile->LevelsOffsetForWorld(), 20);
    profile->WorldNumber.SetValue(1);
    EXPECT_EQ(profile->LevelsOffsetForWorld(), 0);
}

TEST(ProfileWorld, MaxReachedLevelIsTheIslandOfTheHighestLevel) {
    auto profile = MakeProfile(10);
    profile->MaxLevelReached.SetValue(14);
    // Level 14 is island (14 - 1) % 10 + 1 = 4. The pointers are compared, so it must be the very
    // island in the list.
    EXPECT_EQ(profile->MaxReachedLevel(), profile->Levels[4]);
}

TEST(ProfileWorld, ArithmeticOnAProfileWithoutIslandsIsAClearError) {
    GameProfile profile;
    EXPECT_THROW(profile.CurrentWorld(), std::logic_error);
    // A list with just the null slot still counts as zero islands. Dividing by that count would be
    // undefined, so the exception has to come first.
    profile.Levels.push_back(nullptr);
    EXPECT_THROW(profile.LevelInWorld(), std::logic_error);
}

TEST(ProfileTravel, WithinTheWorldOnlyTheNewIslandsProgressIsZeroed) {
    auto profile = MakeProfile(10);
    // Every island gets values a reset would change, so an unwanted reset of any of them shows up
    // below.
    for (int i = 1; i <= 10; ++i) {
        profile->Levels[i]->Progress->SetValue(0.5f);
        profile->Levels[i]->Stars.SetValue(2);
        profile->Levels[i]->Unlocked.SetValue(true);
    }
    profile->Upgrades[EUpgrade::SawCount]->SetValue(4);
    int resets = 0;
    auto sub = profile->ProgressReset.Subscribe([&] { ++resets; });

    profile->SetCurrentLevel(3);

    EXPECT_EQ(profile->LevelNumber.Value(), 3);
    EXPECT_EQ(profile->MaxLevelReached.Value(), 3);
    EXPECT_EQ(profile->WorldNumber.Value(), 1);
    EXPECT_FLOAT_EQ(profile->Levels[3]->Progress->Value(), 0.0f);
    EXPECT_FLOAT_EQ(profile->Levels[2]->Progress->Value(), 0.5f);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(profile->Levels[i]->Stars.Value(), 2) << i;
        EXPECT_TRUE(profile->Levels[i]->Unlocked.Value()) << i;
    }
    EXPECT_EQ(profile->Upgrades[EUpgrade::SawCount]->Value(), 4);
    EXPECT_EQ(resets, 0);
}

// Both levels lie in world 1, so no world reset can blur the result.
TEST(ProfileTravel, ALowerLevelNeverLowersTheMaximum) {
    auto profile = MakeProfile(10);
    profile->SetCurrentLevel(7);
    profile->SetCurrentLevel(2);
    EXPECT_EQ(profile->LevelNumber.Value(), 2);
    EXPECT_EQ(profile->MaxLevelReached.Value(), 7);
}

TEST(ProfileTravel, IntoTheNextWorldResetsTheWorldButKeepsFarmUpgrades) {
    auto profile = MakeProfile(10);
    // Start on the last island of world 1, so that level 11 is the first one in world 2. The
    // values below are set after this call because travelling zeroes the progress of the island it
    // reaches.
    profile->SetCurrentLevel(10);
    for (int i = 1; i <= 10; ++i) {
        profile->Levels[i]->Progress->SetValue(0.9f);
        profile->Levels[i]->Stars.SetValue(3);
        profile->Levels[i]->Unlocked.SetValue(true);
    }
    for (auto& [type, level] : profile->Upgrades) level->SetValue(5);
    profile->UpgradeCycle.SetValue(2);
    int resets = 0;
    auto sub = profile->ProgressReset.Subscribe([&] { ++resets; });

    profile->SetCurrentLevel(11);

    EXPECT_EQ(profile->WorldNumber.Value(), 2);
    EXPECT_EQ(profile->LevelInWorld(), 1);
    // The reset walks the island list but must leave the null slot as it is, or the indexing from
    // 1 would no longer match.
    EXPECT_EQ(profile->Levels[0], nullptr);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FLOAT_EQ(profile->Levels[i]->Progress->Value(), 0.0f) << i;
        EXPECT_EQ(profile->Levels[i]->Stars.Value(), 0) << i;
        EXPECT_EQ(profile->Levels[i]->Unlocked.Value(), i == 1) << i;
    }
    for (auto& [type, level] : profile->Upgrades) {
        EXPECT_EQ(level->Value(), GameProfile::IsFarmUpgrade(type) ? 5 : 0) << engine::EnumName(type);
    }
    // The loop above asks IsFarmUpgrade for its own expected value, so it would pass even if that
    // function said yes to every type. The fixed count closes that gap.
    int farmUpgrades = 0;
    for (auto& [type, level] : profile->Upgrades) farmUpgrades += GameProfile::IsFarmUpgrade(type) ? 1 : 0;
    EXPECT_EQ(farmUpgrades, 9);
    EXPECT_EQ(profile->UpgradeCycle.Value(), 0);
    EXPECT_EQ(resets, 1);
}

// Observers see the steps in order: the island's progress, the world number, the reset
// islands, then the reset event.
TEST(ProfileTravel, AWorldChangeNotifiesInStepOrder) {
    // With two islands, level 3 is the first level of world 2 and lands on island 1 again: (3 - 1)
    // % 2 + 1 = 1.
    auto profile = MakeProfile(2);
    profile->SetCurrentLevel(2);
    profile->Levels[1]->Progress->SetValue(0.7f);
    profile->Levels[2]->Stars.SetValue(1);
    std::vector<std::string> events;
    engine::rx::CompositeDisposable subs;
    // Skip(1) drops the current value, which a property sends on subscription. Without it the list
    // would begin with the starting values instead of the changes.
    subs.Add(profile->Levels[1]->Progress->Skip(1).Subscribe(
        [&](float v) { events.push_back("progress1=" + std::to_string(static_cast<int>(v * 10))); }));
    subs.Add(profile->WorldNumber.Skip(1).Subscribe([&](int w) { events.push_back("world=" + std::to_string(w)); }));
    subs.Add(
        profile->Levels[2]->Stars.Skip(1).Subscribe([&](int s) { events.push_back("stars2=" + std::to_string(s)); }));
    subs.Add(profile->ProgressReset.Subscribe([&] { events.push_back("reset"); }));

    profile->SetCurrentLevel(3);

    // Island 1's progress appears once only. It is already zero when the world reset reaches it,
    // so no second notice follows.
    EXPECT_EQ(events, (std::vector<std::string>{"progress1=0", "world=2", "stars2=0", "reset"}));
}

TEST(ProfileTravel, AStoredIslandHasNoProgressUntilItBecomesCurrent) {
    auto profile = MakeProfile(3);
    profile->Levels[2]->Progress = nullptr;  // as read from storage
    EXPECT_FALSE(profile->Levels[2]->IsValid());

    // Travelling has to create the missing progress property, not just set it. Code that reads the
    // current island dereferences it afterwards.
    profile->SetCurrentLevel(2);

    ASSERT_TRUE(profile->Levels[2]->IsValid());
    EXPECT_FLOAT_EQ(profile->Levels[2]->Progress->Value(), 0.0f);
}

TEST(ProfileTravel, AWorldResetSkipsAnAbsentIslandWithAWarning) {
    engine::LogCapture log;
    auto profile = MakeProfile(3);
    profile->Levels[2] = nullptr;
    // Island 3 comes after the gap, so its stars show that the reset went on past the missing
    // island instead of stopping there.
    profile->Levels[3]->Stars.SetValue(2);

    profile->ResetProgress();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "There is level with null profile!"));
    EXPECT_EQ(profile->Levels[2], nullptr);
    EXPECT_EQ(profile->Levels[3]->Stars.Value(), 0);
    EXPECT_TRUE(profile->Levels[1]->Unlocked.Value());
}

}  // namespace
}  // namespace game
