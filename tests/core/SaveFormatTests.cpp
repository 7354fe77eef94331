// The key-value save format: every profile key and JSON shape as stored, the per-value and
// per-part failure rules, the legacy fallback and the grass-chunk keys.

#include "core/profile/GameProfile.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefs.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using IntProperty = engine::rx::ReactiveProperty<int>;

// The first ten keys hold single values and the last ten hold JSON text. The names are written out
// here instead of being taken from the saver, so renaming a key in the code fails a test. A
// renamed key would no longer find the value in existing saves.
const std::vector<std::string> kAllKeys = {"GameProfile_LevelNumber",
                                           "GameProfile_MaxLevelReached",
                                           "GameProfile_SoftCurrency",
                                           "GameProfile_HardCurrency",
                                           "GameProfile_UpgradeCycle",
                                           "GameProfile_WorldNumber",
                                           "GameProfile_UsedSkin",
                                           "GameProfile_ActiveAvatar",
                                           "GameProfile_SavedLevel",
                                           "GameProfile_StartAvatar",
                                           "GameProfile_Levels",
                                           "GameProfile_Upgrades",
                                           "GameProfile_Buildings",
                                           "GameProfile_MarketContent",
                                           "GameProfile_FarmerBackpackContent",
                                           "GameProfile_SpawnedHays",
                                           "GameProfile_Tutorial",
                                           "GameProfile_Analytics",
                                           "GameProfile_Offer",
                                           "GameProfile_Shop"};

// The old save file's reader, counting its calls.
class FakeLegacy final : public IGameSaver {
public:
    bool Load(std::shared_ptr<GameProfile>& profile) override {
        ++loads;
        // The pointer is assigned even when there is no result, so a failed load leaves the caller
        // with null. The default result is null, which stands for a device without an old save
        // file.
        profile = result;
        return result != nullptr;
    }
    void Save(const GameProfile&) override {}
    std::shared_ptr<GameProfile> result;
    int loads = 0;
};

// Each test has one in-memory store and one fake legacy reader. Tests create fresh savers over
// them, so whatever passes from a save to a load must have gone through the stored keys and not
// through a saver's own memory.
class SaveFormat : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // This state is static and outlives a test. It is reset before and after each one, so that
        // no test inherits it or passes it on.
        sdk::Quorlane::ResetForTests();
    }
    void TearDown() override {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    // A saver over the same store, as the next run would make.
    std::shared_ptr<PrefsGameSaver> NewSaver() {
        return std::make_shared<PrefsGameSaver>(std::make_shared<DevicePrefsSaver>(prefs), legacy);
    }

    // Two islands behind the null slot and two upgrades, with everything else at its default.
    // Tests set just the values they check on top of this.
    static std::shared_ptr<GameProfile> SmallProfile() {
        auto p = std::make_shared<GameProfile>();
        p->Levels = {nullptr, std::make_shared<LevelProfile>(true), std::make_shared<LevelProfile>(false)};
        p->Upgrades[EUpgrade::SawCount] = std::make_shared<IntProperty>(3);
        p->Upgrades[EUpgrade::TrunkSize] = std::make_shared<IntProperty>(1);
        return p;
    }

    // A result that differs from the expected one is reported but does not stop the test, and the
    // returned pointer is null when nothing was loaded.
    std::shared_ptr<GameProfile> LoadBack(bool expected = true) {
        std::shared_ptr<GameProfile> loaded;
        EXPECT_EQ(NewSaver()->Load(loaded), expected);
        return loaded;
    }

    std::shared_ptr<engine::MemoryPrefs> prefs = std::make_shared<engine::MemoryPrefs>();
    std::shared_ptr<FakeLegacy> legacy = std::make_shared<FakeLegacy>();
};

TEST_F(SaveFormat, AFreshInstallLoadsNothingAndTheFirstSaveWritesEveryKeyAndFlushesOnce) {
    auto saver = NewSaver();
    std::shared_ptr<GameProfile> loaded;
    // With an empty store the saver asks the legacy reader, which has nothing either. The attempt
    // alone is enough for IsOldSaveUsed to become true, even though no profile came of it.
    EXPECT_FALSE(saver->Load(loaded));
    EXPECT_EQ(legacy->loads, 1);
    EXPECT_TRUE(saver->IsOldSaveUsed());

    saver->Save(*SmallProfile());
    for (const auto& key : kAllKeys) EXPECT_TRUE(prefs->Saved().count(key)) << key;
    // Twenty keys are written but the store is flushed only once, at the end of the save.
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_FALSE(saver->IsOldSaveUsed());  // the "old save can be removed" line is written once
}

TEST_F(SaveFormat, TheLegacyFileIsConsultedOnlyWithoutAStoredLevelNumber) {
    auto old = SmallProfile();
    old->LevelNumber.SetValue(2);
    legacy->result = old;
    // The pointers are compared: the caller receives the object the legacy reader produced, not a
    // copy of it.
    EXPECT_EQ(LoadBack(true), old);
    EXPECT_EQ(legacy->loads, 1);

    // This save puts the level number into the store, so the next load finds it there and the
    // legacy count stays at 1.
    NewSaver()->Save(*SmallProfile());
    LoadBack(true);
    EXPECT_EQ(legacy->loads, 1);
}

// Whole strings are compared, so a changed member order, an added space or another wrapper around
// a value fails here, even if the saver could still read its own new output.
TEST_F(SaveFormat, StoredFormsAreExactlyTheKeysAndShapesOfTheFormat) {
    auto p = SmallProfile();
    // Five billion does not fit in 32 bits. The soft currency is therefore stored as text, while
    // the other numbers checked here with GetInt are stored as integers.
    p->SoftCurrency.SetValue(5'000'000'000LL);
    p->Levels[1]->Stars.SetValue(2);
    p->MarketContent[EGoods::Egg] = std::make_shared<IntProperty>(4);
    p->SpawnedHays[static_cast<EGrass>(100)] = 7;
    p->Buildings[static_cast<EBuilding>(1)] = std::make_shared<BuildingProfile>(true);
    NewSaver()->Save(*p);

    EXPECT_EQ(prefs->GetString("GameProfile_SoftCurrency"), "5000000000");
    // The fallback passed in is 0, so reading -1 proves that the key was really written with the
    // profile's default.
    EXPECT_EQ(prefs->GetInt("GameProfile_SavedLevel", 0), -1);
    // The null slot is written as an ordinary locked island with no stars, which keeps each island
    // at its own index in the array. Loading turns the first entry back into null.
    EXPECT_EQ(prefs->GetString("GameProfile_Levels"),
              R"({"Items":[{"Unlocked":{"value":false},"Stars":{"value":0}},)"
              R"({"Unlocked":{"value":true},"Stars":{"value":2}},{"Unlocked":{"value":false},"Stars":{"value":0}}]})");
    // A map becomes two arrays of equal length, matched by position: key 1 has level 3 and key 4
    // has level 1. Enum keys are stored as numbers, so renumbering an enum would change what
    // existing saves mean.
    EXPECT_EQ(prefs->GetString("GameProfile_Upgrades"), R"({"Keys":[1,4],"Values":[{"value":3},{"value":1}]})");
    // Market amounts are reactive properties in memory, as upgrade levels are, but they are stored
    // as bare numbers without the "value" wrapper. The two maps need different readers.
    EXPECT_EQ(prefs->GetString("GameProfile_MarketContent"),
              fmt::format(R"({{"Keys":[{}],"Values":[4]}})", static_cast<int>(EGoods::Egg)));
    EXPECT_EQ(prefs->GetString("GameProfile_SpawnedHays"), R"({"Keys":[100],"Values":[7]})");
    EXPECT_EQ(prefs->GetString("GameProfile_Buildings"),
              R"({"Keys":[1],"Values":[{"IsBought":{"value":true},"RemainToBuy":{"value":0},)"
              R"("CrudeAmount":{"value":0},"ProductAmount":{"value":0}}]})");
    EXPECT_EQ(prefs->GetString("GameProfile_Tutorial"),
              R"({"ToUploadCount":0,"IdBoughtFirstUpgrade":false,"IsFirstTravelComplete":false,"IsMoved":false,)"
              R"("IsFirstMowed":false,"IsFirstBoostersSpawned":false,"MetaTutorStep":0})");
}

TEST_F(SaveFormat, EveryPartComesBackFromTheStoreKeyByKey) {
    auto p = SmallProfile();
    // Level 7 is beyond the two islands of this profile and still comes back as 7. Loading does
    // not fit the number to the island list.
    p->LevelNumber.SetValue(7);
    p->MaxLevelReached.SetValue(9);
    p->SoftCurrency.SetValue(-12'345'678'901LL);
    p->HardCurrency.SetValue(42);
    p->UpgradeCycle.SetValue(2);
    p->WorldNumber.SetValue(3);
    p->UsedSkin.SetValue(static_cast<ESkin>(2));
    p->AcitveAvatar.SetValue(EAvatar::Mower);
    p->StartAvatar = EAvatar::Mower;
    p->SavedLevel = 6;
    p->Levels[2]->Stars.SetValue(3);
    p->FarmerBackpackContent[EGoods::Egg] = 5;
    p->Tutorial->MetaTutorStep = EMetaTutorStep::SellEgg;
    p->Analitics->LevelTimeSeconds = 12.5f;
    p->Analitics->PaidTotalCents = 199;
    p->Offer->Boosts->Add(static_cast<EBoost>(2));
    // The boosts are added as 2 and then 1, so a load that sorted them would put the wrong one
    // first.
    p->Offer->Boosts->Add(static_cast<EBoost>(1));
    p->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    p->Offer->BoughtProducts = std::vector<EIapProduct>{EIapProduct::NoAds};
    p->Shop->PurchaseSkin(static_cast<ESkin>(2));
    p->Shop->TempSkin = static_cast<ESkin>(3);
    NewSaver()->Save(*p);

    auto q = LoadBack();
    EXPECT_EQ(q->LevelNumber.Value(), 7);
    EXPECT_EQ(q->MaxLevelReached.Value(), 9);
    // The amount is negative and beyond 32 bits, so both the sign and the full width have to
    // survive the text form.
    EXPECT_EQ(q->SoftCurrency.Value(), -12'345'678'901LL);
    EXPECT_EQ(q->HardCurrency.Value(), 42);
    EXPECT_EQ(q->UpgradeCycle.Value(), 2);
    EXPECT_EQ(q->WorldNumber.Value(), 3);
    EXPECT_EQ(q->UsedSkin.Value(), static_cast<ESkin>(2));
    EXPECT_EQ(q->AcitveAvatar.Value(), EAvatar::Mower);
    EXPECT_EQ(q->StartAvatar, EAvatar::Mower);
    EXPECT_EQ(q->SavedLevel, 6);
    ASSERT_EQ(q->Levels.size(), 3u);
    // The stored array has a real entry in this place. The loader has to put null back, because
    // the world arithmetic counts islands from index 1.
    EXPECT_EQ(q->Levels[0], nullptr);
    EXPECT_TRUE(q->Levels[1]->Unlocked.Value());
    EXPECT_EQ(q->Levels[2]->Stars.Value(), 3);
    EXPECT_EQ(q->Levels[2]->Progress, nullptr);  // not stored
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 3);
    EXPECT_EQ(q->FarmerBackpackContent.at(EGoods::Egg), 5);
    EXPECT_EQ(q->Tutorial->MetaTutorStep, EMetaTutorStep::SellEgg);
    EXPECT_FLOAT_EQ(q->Analitics->LevelTimeSeconds, 12.5f);
    EXPECT_EQ(q->Analitics->PaidTotalCents, 199);
    ASSERT_EQ(q->Offer->Boosts->Count(), 2u);
    EXPECT_EQ((*q->Offer->Boosts)[0], static_cast<EBoost>(2));
    EXPECT_TRUE(q->Offer->NoAdsProduct->Value());
    EXPECT_EQ(*q->Offer->BoughtProducts, std::vector<EIapProduct>{EIapProduct::NoAds});
    EXPECT_TRUE(q->Shop->IsSkinPurchased(static_cast<ESkin>(2)));
    EXPECT_EQ(q->Shop->TempSkin, static_cast<ESkin>(3));
}

TEST_F(SaveFormat, ADamagedSimpleValueTakesItsDefaultAndEverythingElseStillLoads) {
    auto p = SmallProfile();
    p->LevelNumber.SetValue(4);
    p->HardCurrency.SetValue(30);
    NewSaver()->Save(*p);
    // The text begins with valid digits, so a lenient parser would read 12. The whole text has to
    // be a number, otherwise the value falls back to its default of 0.
    prefs->SetString("GameProfile_SoftCurrency", "12abc");
    prefs->SetString("GameProfile_UpgradeCycle", "not a number");

    engine::LogCapture log;
    auto q = LoadBack(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to load Simple variables: GameProfile_SoftCurrency"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GameProfile_UpgradeCycle"));
    EXPECT_EQ(q->SoftCurrency.Value(), 0);
    EXPECT_EQ(q->UpgradeCycle.Value(), 0);
    EXPECT_EQ(q->LevelNumber.Value(), 4);
    // The hard currency comes back although two simple values beside it were unreadable: each
    // value is read and fails on its own, not as a group.
    EXPECT_EQ(q->HardCurrency.Value(), 30);
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 3);
}

TEST_F(SaveFormat, AStoredLevelNumberBelowOneIsRepairedToOne) {
    NewSaver()->Save(*SmallProfile());
    // Zero is a well-formed integer, so this is a matter of range and not of parsing. The world
    // arithmetic subtracts 1 from the level, so it needs a level of at least 1.
    prefs->SetInt("GameProfile_LevelNumber", 0);
    EXPECT_EQ(LoadBack(true)->LevelNumber.Value(), 1);
}

struct DamagedPart {
    const char* key;
    // The name the warning uses for the part. It can differ from the key: GameProfile_Levels is
    // logged as "Levels profile".
    const char* name;
    friend void PrintTo(const DamagedPart& c, std::ostream* os) { *os << c.key; }
};

// TEST_P needs a fixture that also carries a parameter. Adding WithParamInterface to SaveFormat
// gives it one while keeping the shared store, set-up and helpers.
class SaveFormatDamagedPart : public SaveFormat, public ::testing::WithParamInterface<DamagedPart> {};

// Each JSON part with what it holds after a good load of FullProfile() and after a damaged one
// (left absent or empty for the builder's repair).
struct PartState {
    const char* key;
    // Must be true only if the part's own content came back, not merely an object with default
    // values.
    std::function<bool(const GameProfile&)> kept;
    // Maps and lists are left empty by a failed load, while the object parts are left null. Code
    // that runs before the repair has to expect both.
    std::function<bool(const GameProfile&)> reset;
};

const std::vector<PartState>& PartStates() {
    // The numbers in these checks are the ones FullProfile() sets, so the two must be changed
    // together. The map checks call count() before at(), so a lost entry gives false instead of
    // throwing halfway through a test.
    static const std::vector<PartState> states = {
        {"GameProfile_Levels",
         [](const GameProfile& q) { return q.Levels.size() == 3 && q.Levels[1]->Unlocked.Value(); },
         [](const GameProfile& q) { return q.Levels.empty(); }},
        {"GameProfile_Upgrades",
         [](const GameProfile& q) {
             return q.Upgrades.count(EUpgrade::SawCount) && q.Upgrades.at(EUpgrade::SawCount)->Value() == 3;
         },
         [](const GameProfile& q) { return q.Upgrades.empty(); }},
        {"GameProfile_Buildings",
         [](const GameProfile& q) {
             return q.Buildings.count(EBuilding::Henhouse) && q.Buildings.at(EBuilding::Henhouse)->IsBought.Value() &&
                    q.Buildings.at(EBuilding::Henhouse)->CrudeAmount.Value() == 4;
         },
         [](const GameProfile& q) { return q.Buildings.empty(); }},
        {"GameProfile_MarketContent",
         [](const GameProfile& q) {
             return q.MarketContent.count(EGoods::Egg) && q.MarketContent.at(EGoods::Egg)->Value() == 6;
         },
         [](const GameProfile& q) { return q.MarketContent.empty(); }},
        {"GameProfile_FarmerBackpackContent",
         [](const GameProfile& q) {
             return q.FarmerBackpackContent.count(EGoods::Milk) && q.FarmerBackpackContent.at(EGoods::Milk) == 2;
         },
         [](const GameProfile& q) { return q.FarmerBackpackContent.empty(); }},
        {"GameProfile_SpawnedHays",
         [](const GameProfile& q) {
             return q.SpawnedHays.count(EGrass::Green) && q.SpawnedHays.at(EGrass::Green) == 7;
         },
         [](const GameProfile& q) { return q.SpawnedHays.empty(); }},
        {"GameProfile_Tutorial", [](const GameProfile& q) { return q.Tutorial && q.Tutorial->ToUploadCount == 2; },
         [](const GameProfile& q) { return q.Tutorial == nullptr; }},
        {"GameProfile_Analytics",
         [](const GameProfile& q) { return q.Analitics && q.Analitics->UseUnloadCounter == 3; },
         [](const GameProfile& q) { return q.Analitics == nullptr; }},
        {"GameProfile_Offer",
         [](const GameProfile& q) { return q.Offer && q.Offer->NoAdsProduct && q.Offer->NoAdsProduct->Value(); },
         [](const GameProfile& q) { return q.Offer == nullptr; }},
        {"GameProfile_Shop", [](const GameProfile& q) { return q.Shop && q.Shop->TempSkin == static_cast<ESkin>(3); },
         [](const GameProfile& q) { return q.Shop == nullptr; }},
    };
    return states;
}

// Gives every JSON part at least one value that differs from a new profile, such as 4 in the
// henhouse's CrudeAmount. A part silently replaced by defaults can then be told from one that was
// loaded.
std::shared_ptr<GameProfile> FullProfile() {
    auto p = std::make_shared<GameProfile>();
    p->Levels = {nullptr, std::make_shared<LevelProfile>(true), std::make_shared<LevelProfile>(false)};
    p->Upgrades[EUpgrade::SawCount] = std::make_shared<IntProperty>(3);
    p->HardCurrency.SetValue(9);
    p->SoftCurrency.SetValue(145);
    auto henhouse = std::make_shared<BuildingProfile>(true);
    henhouse->CrudeAmount.SetValue(4);
    p->Buildings[EBuilding::Henhouse] = henhouse;
    p->MarketContent[EGoods::Egg] = std::make_shared<IntProperty>(6);
    p->FarmerBackpackContent[EGoods::Milk] = 2;
    p->SpawnedHays[EGrass::Green] = 7;
    p->Tutorial->ToUploadCount = 2;
    p->Analitics->UseUnloadCounter = 3;
    p->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    p->Shop->TempSkin = static_cast<ESkin>(3);
    return p;
}

TEST_P(SaveFormatDamagedPart, AnUnreadablePartCostsOnlyThatPart) {
    NewSaver()->Save(*FullProfile());
    // The text breaks off inside an array, so it is invalid JSON for every part, whatever shape
    // that part expects.
    prefs->SetString(GetParam().key, "{\"Keys\": [1, 2");

    engine::LogCapture log;
    auto q = LoadBack(true);
    ASSERT_TRUE(q);
    // The colon and space close the name, so a message about another part whose name merely begins
    // the same way does not count.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("Failed to load ") + GetParam().name + ": "))
        << GetParam().name;
    EXPECT_EQ(q->HardCurrency.Value(), 9);
    EXPECT_EQ(q->SoftCurrency.Value(), 145);
    // All ten parts are checked for each damaged one: one must be reset and the other nine kept.
    // This catches a loader that gives up after the first failure, since the parts behind it would
    // be lost.
    for (const PartState& part : PartStates()) {
        if (std::string(part.key) == GetParam().key)
            EXPECT_TRUE(part.reset(*q)) << part.key << " was not reset";
        else
            EXPECT_TRUE(part.kept(*q)) << part.key << " was not kept when " << GetParam().key << " is damaged";
    }
}

// This proves that the two checks of each part really tell the states apart. If a reset check were
// also true after a good load, the damaged-part tests could pass without showing anything.
TEST_F(SaveFormat, EveryPartOfAFullProfileIsKeptByAGoodLoad) {
    NewSaver()->Save(*FullProfile());
    auto q = LoadBack(true);
    for (const PartState& part : PartStates()) {
        EXPECT_TRUE(part.kept(*q)) << part.key;
        EXPECT_FALSE(part.reset(*q)) << part.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, SaveFormatDamagedPart,
                         ::testing::Values(DamagedPart{"GameProfile_Levels", "Levels profile"},
                                           DamagedPart{"GameProfile_Upgrades", "Upgrades"},
                                           DamagedPart{"GameProfile_Buildings", "Buildings"},
                                           DamagedPart{"GameProfile_MarketContent", "MarketContent"},
                                           DamagedPart{"GameProfile_FarmerBackpackContent", "FarmerBackpackContent"},
                                           DamagedPart{"GameProfile_SpawnedHays", "SpawnedHays"},
                                           DamagedPart{"GameProfile_Tutorial", "Tutorial profile"},
                                           DamagedPart{"GameProfile_Analytics", "Analytics profile"},
                                           DamagedPart{"GameProfile_Offer", "Offer profile"},
                                           DamagedPart{"GameProfile_Shop", "Shop profile"}),
                         [](const auto& info) {
                             const std::string key = info.param.key;
                             // Everything after the first underscore is used, so
                             // GameProfile_Levels gives the case name Levels. GoogleTest accepts
                             // only letters, digits and underscores in such names and requires
                             // them to be unique.
                             return engine::testing::CaseName(key.substr(key.find('_') + 1));
                         });

// One damaged simple row each: the value falls back (or converts when it does so exactly), the
// right group is named in the log, and the rest of the profile loads.
struct DamagedRow {
    const char* name;
    // Runs on the store after a good save, so the rest of the stored profile is intact when the
    // load begins.
    std::function<void(engine::MemoryPrefs&)> damage;
    std::function<bool(const GameProfile&)> loaded;
    const char* logged;  // nullptr: nothing is logged
    friend void PrintTo(const DamagedRow& c, std::ostream* os) { *os << c.name; }
};

class SaveFormatDamagedRow : public SaveFormat, public ::testing::WithParamInterface<DamagedRow> {};

TEST_P(SaveFormatDamagedRow, OnlyTheDamagedValueFallsBack) {
    auto p = FullProfile();
    // Level 2 differs from the fallback of 1, so a level that fell back can be told from one that
    // was loaded. The skin and the start avatar are moved off their fallbacks for the same reason.
    p->LevelNumber.SetValue(2);
    p->AcitveAvatar.SetValue(EAvatar::Farmer);
    p->StartAvatar = EAvatar::Mower;
    p->UsedSkin.SetValue(static_cast<ESkin>(2));
    NewSaver()->Save(*p);
    GetParam().damage(*prefs);

    engine::LogCapture log;
    std::shared_ptr<GameProfile> q;
    ASSERT_TRUE(NewSaver()->Load(q)) << GetParam().name;
    ASSERT_TRUE(q);
    // This holds even for the row that deletes the level number. While the other profile keys are
    // still stored, the old file must not be consulted, since it would replace newer progress.
    EXPECT_EQ(legacy->loads, 0);
    EXPECT_TRUE(GetParam().loaded(*q)) << GetParam().name;
    if (GetParam().logged) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().logged)) << GetParam().name;
    } else {
        // Rows without a message are exact conversions. They must pass silently, so a warning
        // would be as wrong as a lost value.
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Failed to load")) << GetParam().name;
    }
    for (const PartState& part : PartStates()) EXPECT_TRUE(part.kept(*q)) << part.key;
}

// A value of another stored type is accepted only if nothing is lost: the text "2" gives 2 and the
// float 64.0 gives 64, but 2.5 is refused and not rounded. 10000000000 is above 2147483647 and is
// refused, while "-2147483648" is the lowest int and still fits. Skins fall back to None and the
// start avatar to Driver. Both are logged under UsedSkin, so that word in the log does not always
// mean the skin.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveFormatDamagedRow,
    ::testing::Values(
        DamagedRow{"level row gone", [](engine::MemoryPrefs& s) { s.DeleteKey("GameProfile_LevelNumber"); },
                   [](const GameProfile& q) { return q.LevelNumber.Value() == 1 && q.SoftCurrency.Value() == 145; },
                   "Failed to load Simple variables: GameProfile_LevelNumber is missing"},
        DamagedRow{"level as text", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_LevelNumber", "abc"); },
                   [](const GameProfile& q) { return q.LevelNumber.Value() == 1 && q.SoftCurrency.Value() == 145; },
                   "Failed to load Simple variables: GameProfile_LevelNumber"},
        DamagedRow{"level beyond int",
                   [](engine::MemoryPrefs& s) { s.SetString("GameProfile_LevelNumber", "10000000000"); },
                   [](const GameProfile& q) { return q.LevelNumber.Value() == 1; }, "not a 32-bit integer"},
        DamagedRow{"level as exact text", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_LevelNumber", "2"); },
                   [](const GameProfile& q) { return q.LevelNumber.Value() == 2; }, nullptr},
        DamagedRow{"level one", [](engine::MemoryPrefs& s) { s.SetInt("GameProfile_LevelNumber", 1); },
                   [](const GameProfile& q) { return q.LevelNumber.Value() == 1; }, nullptr},
        DamagedRow{"gems as the lowest int text",
                   [](engine::MemoryPrefs& s) { s.SetString("GameProfile_HardCurrency", "-2147483648"); },
                   [](const GameProfile& q) { return q.HardCurrency.Value() == INT_MIN; }, nullptr},
        DamagedRow{"skin as a half", [](engine::MemoryPrefs& s) { s.SetFloat("GameProfile_UsedSkin", 0.5f); },
                   [](const GameProfile& q) { return q.UsedSkin.Value() == ESkin::None; },
                   "Failed to load UsedSkin: GameProfile_UsedSkin holds the float 0.5"},
        DamagedRow{"coins as int", [](engine::MemoryPrefs& s) { s.SetInt("GameProfile_SoftCurrency", 500); },
                   [](const GameProfile& q) { return q.SoftCurrency.Value() == 500; }, nullptr},
        DamagedRow{"coins as whole float",
                   [](engine::MemoryPrefs& s) { s.SetFloat("GameProfile_SoftCurrency", 64.0f); },
                   [](const GameProfile& q) { return q.SoftCurrency.Value() == 64; }, nullptr},
        DamagedRow{"coins as fraction", [](engine::MemoryPrefs& s) { s.SetFloat("GameProfile_SoftCurrency", 2.5f); },
                   [](const GameProfile& q) { return q.SoftCurrency.Value() == 0; },
                   "Failed to load Simple variables: GameProfile_SoftCurrency holds the float 2.5"},
        DamagedRow{"Hard gems as fraction",
                   [](engine::MemoryPrefs& s) { s.SetFloat("GameProfile_HardCurrency", 2.5f); },
                   [](const GameProfile& q) { return q.HardCurrency.Value() == 0; },
                   "Failed to load Simple variables: GameProfile_HardCurrency"},
        DamagedRow{"avatar as text", [](engine::MemoryPrefs& s) { s.SetString("GameProfile_StartAvatar", "Farmer"); },
                   [](const GameProfile& q) { return q.StartAvatar == EAvatar::Driver; },
                   "Failed to load UsedSkin: GameProfile_StartAvatar"},
        DamagedRow{"skin as fraction", [](engine::MemoryPrefs& s) { s.SetFloat("GameProfile_UsedSkin", 1.5f); },
                   [](const GameProfile& q) { return q.UsedSkin.Value() == ESkin::None; },
                   "Failed to load UsedSkin: GameProfile_UsedSkin"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(SaveFormat, MapsTakeTheLaterOfARepeatedKeyAndRefuseFewerValuesThanKeys) {
    NewSaver()->Save(*SmallProfile());
    // Key 1 is stored twice, with 2 and then 5. This is not an error: the pairs are applied in
    // order and the later one stays.
    prefs->SetString("GameProfile_Upgrades", R"({"Keys":[1,1],"Values":[{"value":2},{"value":5}]})");
    // Two keys with one value make the whole part unreadable. Even the complete pair of 100 and 1
    // is dropped, because a missing value leaves the pairing in doubt.
    prefs->SetString("GameProfile_SpawnedHays", R"({"Keys":[100,200],"Values":[1]})");
    engine::LogCapture log;
    auto q = LoadBack();
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 5);
    EXPECT_TRUE(q->SpawnedHays.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to load SpawnedHays: "));
}

TEST_F(SaveFormat, UnknownMembersAreIgnoredAndMissingOnesKeepTheNewPartsValues) {
    NewSaver()->Save(*SmallProfile());
    // Extra is unknown and skipped, and ToUploadCount is absent and keeps its default of 0. Saves
    // with more or fewer members than the current code therefore still load.
    prefs->SetString("GameProfile_Tutorial", R"({"IsMoved":true,"Extra":[1,2]})");
    // Only one skin has a stored pair. An absent member keeps its default, but an absent pair does
    // not: the ownership map is rebuilt from the pairs alone.
    prefs->SetString("GameProfile_Shop", R"({"TempSkin":0,"_skinsInfo":[{"Skin":1,"IsPurchased":true}]})");
    auto q = LoadBack();
    EXPECT_TRUE(q->Tutorial->IsMoved);
    EXPECT_EQ(q->Tutorial->ToUploadCount, 0);
    // Skins without a stored pair (added since) read as not owned.
    EXPECT_TRUE(q->Shop->IsSkinPurchased(ESkin::Default));
    EXPECT_FALSE(q->Shop->IsSkinPurchased(static_cast<ESkin>(2)));
}

TEST_F(SaveFormat, TheMapSaveReadsBackAndItsDeleteTakesAllThreeKeysAndFlushes) {
    auto saver = NewSaver();
    EXPECT_FALSE(saver->HasMapSave());
    saver->SaveMap("cells", 4, 3);
    EXPECT_TRUE(saver->HasMapSave());
    EXPECT_EQ(saver->LoadMap(), std::make_tuple(std::string("cells"), 4, 3));
    // Taken after SaveMap, so the check below counts only the flushes of the delete, whatever
    // saving the map did.
    const int saves = prefs->SaveCount();
    saver->DeleteSave();
    EXPECT_FALSE(saver->HasMapSave());
    for (const char* key : {PrefsGameSaver::MapDataKey, PrefsGameSaver::MapWidthKey, PrefsGameSaver::MapHeightKey})
        EXPECT_FALSE(prefs->HasKey(key)) << key;
    EXPECT_EQ(prefs->SaveCount(), saves + 1);
}

TEST_F(SaveFormat, GrassChunksUseTwoUnderscoresAndBase64AndDeleteExactlyTheirRectangle) {
    auto saver = NewSaver();
    // The key has two underscores after the prefix and one between x and y. A different separator
    // would orphan every stored chunk, since chunks are found by key alone.
    EXPECT_EQ(PrefsGameSaver::ChunkKey({0, 12}), "GrassChunk__0_12");
    // The bytes 00 FF 07 split into the six-bit groups 0, 15, 60 and 7, which Base64 writes as A,
    // P, 8 and H. Three bytes fill four characters exactly, so there is no padding.
    const std::vector<std::uint8_t> bytes = {0, 255, 7};
    saver->SaveChunk({3, 5}, bytes);
    EXPECT_EQ(prefs->GetString("GrassChunk__3_5"), "AP8H");
    EXPECT_EQ(prefs->SaveCount(), 0);  // chunks wait for the next profile save
    std::vector<std::uint8_t> back;
    EXPECT_TRUE(saver->TryLoadChunk({3, 5}, back));
    EXPECT_EQ(back, bytes);
    // The buffer still holds the bytes of chunk 3_5 at this point. A failed load has to empty it,
    // or a caller reusing the buffer would draw one chunk with the data of another.
    EXPECT_FALSE(saver->TryLoadChunk({9, 9}, back));
    EXPECT_TRUE(back.empty()) << "a chunk never saved leaves nothing of the last one read";

    // The space and the exclamation mark are outside the Base64 alphabet. Such a chunk is treated
    // like one that was never saved: false and an empty buffer, with no exception.
    prefs->SetString("GrassChunk__4_4", "not base64!");
    EXPECT_FALSE(saver->TryLoadChunk({4, 4}, back));
    EXPECT_TRUE(back.empty());

    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) saver->SaveChunk({x, y}, bytes);
    // The arguments are counts, not last indices: x runs over 0 and 1, y over 0 to 2, which is six
    // of the twelve chunks. The chunks at 2_0 and 0_3 lie just past each edge and must stay, so
    // swapped or inclusive bounds are caught.
    saver->DeleteAllGrassChunks(2, 3);
    int left = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) left += saver->HasSave({x, y}) ? 1 : 0;
    EXPECT_EQ(left, 12 - 6);
    EXPECT_TRUE(saver->HasSave({2, 0}));
    EXPECT_TRUE(saver->HasSave({0, 3}));
}

// A save writes every key, and the store keeps only the changed ones: after any one change the
// store must hold exactly what a first save of the changed profile writes.
struct ProfileChange {
    const char* name;
    const char* key;  // the one key whose stored value changes
    std::function<void(GameProfile&)> change;
    friend void PrintTo(const ProfileChange& c, std::ostream* os) { *os << c.name; }
};

// Each row starts from FullProfile() and must move the value away from what is set there, for
// example 145 to 146, or the stored text would not change and the test would fail. Several rows
// share a key on purpose, because a JSON part can miss a change in one field while noticing
// another. Clearing the backpack checks that an emptied map is written and does not leave the old
// entries in the store.
const ProfileChange kProfileChanges[] = {
    {"level number", "GameProfile_LevelNumber", [](GameProfile& p) { p.LevelNumber.SetValue(2); }},
    {"max level", "GameProfile_MaxLevelReached", [](GameProfile& p) { p.MaxLevelReached.SetValue(5); }},
    {"soft currency", "GameProfile_SoftCurrency", [](GameProfile& p) { p.SoftCurrency.SetValue(146); }},
    {"large soft currency", "GameProfile_SoftCurrency",
     [](GameProfile& p) { p.SoftCurrency.SetValue(-9'223'372'036'854'775'807LL); }},
    {"hard currency", "GameProfile_HardCurrency", [](GameProfile& p) { p.HardCurrency.SetValue(10); }},
    {"upgrade cycle", "GameProfile_UpgradeCycle", [](GameProfile& p) { p.UpgradeCycle.SetValue(1); }},
    {"world", "GameProfile_WorldNumber", [](GameProfile& p) { p.WorldNumber.SetValue(2); }},
    {"skin", "GameProfile_UsedSkin", [](GameProfile& p) { p.UsedSkin.SetValue(ESkin::Skin01); }},
    {"avatar", "GameProfile_ActiveAvatar", [](GameProfile& p) { p.AcitveAvatar.SetValue(EAvatar::Mower); }},
    {"saved level", "GameProfile_SavedLevel", [](GameProfile& p) { p.SavedLevel = 3; }},
    {"start avatar", "GameProfile_StartAvatar", [](GameProfile& p) { p.StartAvatar = EAvatar::Mower; }},
    {"stars", "GameProfile_Levels", [](GameProfile& p) { p.Levels[2]->Stars.SetValue(1); }},
    {"a level more", "GameProfile_Levels",
     [](GameProfile& p) { p.Levels.push_back(std::make_shared<LevelProfile>(true)); }},
    {"upgrade level", "GameProfile_Upgrades", [](GameProfile& p) { p.Upgrades[EUpgrade::SawCount]->SetValue(4); }},
    {"building raw goods", "GameProfile_Buildings",
     [](GameProfile& p) { p.Buildings[EBuilding::Henhouse]->CrudeAmount.SetValue(5); }},
    {"building products", "GameProfile_Buildings",
     [](GameProfile& p) { p.Buildings[EBuilding::Henhouse]->ProductAmount.SetValue(1); }},
    {"market", "GameProfile_MarketContent", [](GameProfile& p) { p.MarketContent[EGoods::Egg]->SetValue(7); }},
    {"backpack", "GameProfile_FarmerBackpackContent", [](GameProfile& p) { p.FarmerBackpackContent.clear(); }},
    {"hay", "GameProfile_SpawnedHays", [](GameProfile& p) { p.SpawnedHays[EGrass::Green] = 8; }},
    {"tutorial", "GameProfile_Tutorial", [](GameProfile& p) { p.Tutorial->IsMoved = true; }},
    {"analytics counter", "GameProfile_Analytics", [](GameProfile& p) { p.Analitics->GoodsSoldCounter = 1; }},
    {"level time", "GameProfile_Analytics", [](GameProfile& p) { p.Analitics->LevelTimeSeconds = 0.1f; }},
    {"granted boost", "GameProfile_Offer", [](GameProfile& p) { p.Offer->Boosts->Add(EBoost::BladeSize); }},
    {"bought product", "GameProfile_Offer",
     [](GameProfile& p) { p.Offer->BoughtProducts = std::vector<EIapProduct>{EIapProduct::HCcy_20}; }},
    {"bought skin", "GameProfile_Shop", [](GameProfile& p) { p.Shop->SkinPurchased[ESkin::Skin02] = true; }},
    {"lent skin", "GameProfile_Shop", [](GameProfile& p) { p.Shop->TempSkin = ESkin::None; }},
};

class SaveFormatChange : public SaveFormat, public ::testing::WithParamInterface<ProfileChange> {};

TEST_P(SaveFormatChange, OnlyTheChangedKeyIsLeftToCommitAndTheStoreEqualsAFirstSave) {
    auto p = FullProfile();
    auto saver = NewSaver();
    // The first save is flushed normally and gives the starting point that the later saves are
    // compared with.
    saver->Save(*p);
    // A failing flush keeps what was left to commit where the test can see it.
    prefs->SetFailSaves(true);
    // The saver writes every key again, but each value equals the stored one, so nothing may be
    // left pending. On a device this avoids a needless write each time an unchanged profile is
    // saved.
    saver->Save(*p);
    EXPECT_FALSE(prefs->HasUnsavedChanges()) << "an unchanged profile left writes to commit";

    // This has to be a copy taken before the change, because the comparison below needs the old
    // values after the store has moved on.
    const engine::PrefsBuffer::ValueMap before = prefs->Saved();
    GetParam().change(*p);
    saver->Save(*p);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    // Saved() shows only what was flushed. The pending change has to be committed by hand here, or
    // the comparisons below would see the old store.
    prefs->SetFailSaves(false);
    ASSERT_TRUE(prefs->Save());
    for (const auto& [key, value] : prefs->Saved()) {
        if (key != GetParam().key) {
            // A key that was not in the store before makes at() throw, so an unexpected extra key
            // fails the test as well.
            EXPECT_EQ(value, before.at(key)) << key << " changed";
        }
    }
    EXPECT_NE(prefs->Saved().at(GetParam().key), before.at(GetParam().key));

    // A single save into an empty store cannot depend on anything written earlier. Equality with
    // it shows that skipping unchanged values never leaves an outdated one behind.
    auto fresh = std::make_shared<engine::MemoryPrefs>();
    PrefsGameSaver(std::make_shared<DevicePrefsSaver>(fresh)).Save(*p);
    EXPECT_EQ(prefs->Saved(), fresh->Saved());
}

INSTANTIATE_TEST_SUITE_P(Changes, SaveFormatChange, ::testing::ValuesIn(kProfileChanges),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// The parts are built without a document tree; each must be the compact text nlohmann writes for
// the same content.
TEST_F(SaveFormat, EveryPartIsTheCompactTextOfItsOwnContent) {
    auto p = FullProfile();
    p->Offer->Boosts->Add(EBoost::GatherArea);
    p->Offer->FreeTrolleyProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    p->Offer->BoughtProducts = std::vector<EIapProduct>{EIapProduct::HCcy_20, EIapProduct::HCcy_250};
    // A negative level, lists with two entries, a fractional time and a missing building take the
    // text through paths that FullProfile() alone does not reach.
    p->Upgrades[EUpgrade::TrunkSize] = std::make_shared<IntProperty>(-2);
    p->Buildings[static_cast<EBuilding>(1)] = nullptr;
    p->Analitics->LevelTimeSeconds = 1234.567f;
    NewSaver()->Save(*p);
    for (const PartState& part : PartStates()) {
        const std::string text = prefs->GetString(part.key);
        // The ordered variant keeps the members in the order they were read, while plain
        // nlohmann::json would sort them by name and the texts would differ. dump() without
        // arguments adds no spaces or line breaks, so equality means that the stored text has none
        // either.
        EXPECT_EQ(text, nlohmann::ordered_json::parse(text).dump()) << part.key;
    }
}

// The level time goes out in the shortest text that reads back as the same float.
struct TimeText {
    float seconds;
    const char* text;
};

class SaveFormatLevelTime : public SaveFormat, public ::testing::WithParamInterface<TimeText> {};

TEST_P(SaveFormatLevelTime, IsStoredInItsShortestForm) {
    auto p = SmallProfile();
    p->Analitics->LevelTimeSeconds = GetParam().seconds;
    NewSaver()->Save(*p);
    const std::string text = prefs->GetString("GameProfile_Analytics");
    // The level time is the last member of the part, so the text must end with it. The closing
    // brace is included so that 0.1 does not match a longer number such as 0.10000000149.
    const std::string tail = std::string(R"("LevelTimeSeconds":)") + GetParam().text + "}";
    // The sizes are unsigned. If the text were shorter than the tail, the subtraction below would
    // wrap around and substr would throw, so the test stops here first.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Formatting 0.1f as a double would give 0.10000000149011612, so the digits must be chosen for a
// float. Whole numbers keep ".0" and so still read as floating point, and negative zero keeps its
// sign. 1e-45f is the smallest positive float and needs just one digit to be read back. NaN and
// infinity have no JSON number, so null is written for both.
INSTANTIATE_TEST_SUITE_P(Times, SaveFormatLevelTime,
                         ::testing::Values(TimeText{0.0f, "0.0"}, TimeText{-0.0f, "-0.0"}, TimeText{12.5f, "12.5"},
                                           TimeText{0.1f, "0.1"}, TimeText{3.0f, "3.0"},
                                           TimeText{1234.567f, "1234.567"}, TimeText{1e20f, "1e+20"},
                                           TimeText{1e-45f, "1e-45"}, TimeText{-7.25e-3f, "-0.00725"},
                                           TimeText{std::numeric_limits<float>::quiet_NaN(), "null"},
                                           TimeText{std::numeric_limits<float>::infinity(), "null"}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.seconds); });

TEST_F(SaveFormat, BoolsAreStoredAsOneOrZero) {
    DevicePrefsSaver store(prefs);
    store.SetBool("Vibro", true);
    // The fallback of -1 is neither 0 nor 1, so it cannot hide a key that was never written.
    EXPECT_EQ(prefs->GetInt("Vibro", -1), 1);
    // The reader takes any number other than zero as true, not only the 1 that SetBool writes.
    prefs->SetInt("Vibro", 7);
    EXPECT_TRUE(store.GetBool("Vibro", false));
    store.SetBool("Vibro", false);
    // The fallback is true here, so false can only have come from the stored zero.
    EXPECT_FALSE(store.GetBool("Vibro", true));
}

}  // namespace
}  // namespace game
