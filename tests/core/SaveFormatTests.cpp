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

#include <climits>
#include <string>
#include <vector>

namespace game {
namespace {

using IntProperty = engine::rx::ReactiveProperty<int>;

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
        profile = result;
        return result != nullptr;
    }
    void Save(const GameProfile&) override {}
    std::shared_ptr<GameProfile> result;
    int loads = 0;
};

class SaveFormat : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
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

    static std::shared_ptr<GameProfile> SmallProfile() {
        auto p = std::make_shared<GameProfile>();
        p->Levels = {nullptr, std::make_shared<LevelProfile>(true), std::make_shared<LevelProfile>(false)};
        p->Upgrades[EUpgrade::SawCount] = std::make_shared<IntProperty>(3);
        p->Upgrades[EUpgrade::TrunkSize] = std::make_shared<IntProperty>(1);
        return p;
    }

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
    EXPECT_FALSE(saver->Load(loaded));
    EXPECT_EQ(legacy->loads, 1);
    EXPECT_TRUE(saver->IsOldSaveUsed());

    saver->Save(*SmallProfile());
    for (const auto& key : kAllKeys) EXPECT_TRUE(prefs->Saved().count(key)) << key;
    EXPECT_EQ(prefs->SaveCount(), 1);
    EXPECT_FALSE(saver->IsOldSaveUsed());  // the "old save can be removed" line is written once
}

TEST_F(SaveFormat, TheLegacyFileIsConsultedOnlyWithoutAStoredLevelNumber) {
    auto old = SmallProfile();
    old->LevelNumber.SetValue(2);
    legacy->result = old;
    EXPECT_EQ(LoadBack(true), old);
    EXPECT_EQ(legacy->loads, 1);

    NewSaver()->Save(*SmallProfile());
    LoadBack(true);
    EXPECT_EQ(legacy->loads, 1);
}

TEST_F(SaveFormat, StoredFormsAreExactlyTheKeysAndShapesOfTheFormat) {
    auto p = SmallProfile();
    p->SoftCurrency.SetValue(5'000'000'000LL);
    p->Levels[1]->Stars.SetValue(2);
    p->MarketContent[EGoods::Egg] = std::make_shared<IntProperty>(4);
    p->SpawnedHays[static_cast<EGrass>(100)] = 7;
    p->Buildings[static_cast<EBuilding>(1)] = std::make_shared<BuildingProfile>(true);
    NewSaver()->Save(*p);

    EXPECT_EQ(prefs->GetString("GameProfile_SoftCurrency"), "5000000000");
    EXPECT_EQ(prefs->GetInt("GameProfile_SavedLevel", 0), -1);
    EXPECT_EQ(prefs->GetString("GameProfile_Levels"),
              R"({"Items":[{"Unlocked":{"value":false},"Stars":{"value":0}},)"
              R"({"Unlocked":{"value":true},"Stars":{"value":2}},{"Unlocked":{"value":false},"Stars":{"value":0}}]})");
    EXPECT_EQ(prefs->GetString("GameProfile_Upgrades"), R"({"Keys":[1,4],"Values":[{"value":3},{"value":1}]})");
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
    p->Offer->Boosts->Add(static_cast<EBoost>(1));
    p->Offer->NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    p->Offer->BoughtProducts = std::vector<EIapProduct>{EIapProduct::NoAds};
    p->Shop->PurchaseSkin(static_cast<ESkin>(2));
    p->Shop->TempSkin = static_cast<ESkin>(3);
    NewSaver()->Save(*p);

    auto q = LoadBack();
    EXPECT_EQ(q->LevelNumber.Value(), 7);
    EXPECT_EQ(q->MaxLevelReached.Value(), 9);
    EXPECT_EQ(q->SoftCurrency.Value(), -12'345'678'901LL);
    EXPECT_EQ(q->HardCurrency.Value(), 42);
    EXPECT_EQ(q->UpgradeCycle.Value(), 2);
    EXPECT_EQ(q->WorldNumber.Value(), 3);
    EXPECT_EQ(q->UsedSkin.Value(), static_cast<ESkin>(2));
    EXPECT_EQ(q->AcitveAvatar.Value(), EAvatar::Mower);
    EXPECT_EQ(q->StartAvatar, EAvatar::Mower);
    EXPECT_EQ(q->SavedLevel, 6);
    ASSERT_EQ(q->Levels.size(), 3u);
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
    prefs->SetString("GameProfile_SoftCurrency", "12abc");
    prefs->SetString("GameProfile_UpgradeCycle", "not a number");

    engine::LogCapture log;
    auto q = LoadBack(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to load Simple variables: GameProfile_SoftCurrency"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GameProfile_UpgradeCycle"));
    EXPECT_EQ(q->SoftCurrency.Value(), 0);
    EXPECT_EQ(q->UpgradeCycle.Value(), 0);
    EXPECT_EQ(q->LevelNumber.Value(), 4);
    EXPECT_EQ(q->HardCurrency.Value(), 30);
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 3);
}

TEST_F(SaveFormat, AStoredLevelNumberBelowOneIsRepairedToOne) {
    NewSaver()->Save(*SmallProfile());
    prefs->SetInt("GameProfile_LevelNumber", 0);
    EXPECT_EQ(LoadBack(true)->LevelNumber.Value(), 1);
}

struct DamagedPart {
    const char* key;
    const char* name;
    friend void PrintTo(const DamagedPart& c, std::ostream* os) { *os << c.key; }
};

class SaveFormatDamagedPart : public SaveFormat, public ::testing::WithParamInterface<DamagedPart> {};

TEST_P(SaveFormatDamagedPart, AnUnreadablePartCostsOnlyThatPart) {
    auto p = SmallProfile();
    p->HardCurrency.SetValue(9);
    p->Analitics->UseUnloadCounter = 3;
    p->Tutorial->ToUploadCount = 2;
    NewSaver()->Save(*p);
    prefs->SetString(GetParam().key, "{\"Keys\": [1, 2");

    engine::LogCapture log;
    auto q = LoadBack(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("Failed to load ") + GetParam().name + ": "))
        << GetParam().name;
    EXPECT_EQ(q->HardCurrency.Value(), 9);
    const std::string key = GetParam().key;
    if (key != "GameProfile_Upgrades") {
        EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 3);
    }
    if (key != "GameProfile_Levels") {
        EXPECT_EQ(q->Levels.size(), 3u);
    }
    if (key != "GameProfile_Analytics") {
        EXPECT_EQ(q->Analitics->UseUnloadCounter, 3);
    }
    if (key != "GameProfile_Tutorial") {
        EXPECT_EQ(q->Tutorial->ToUploadCount, 2);
    }
    if (key == "GameProfile_Upgrades") {
        EXPECT_TRUE(q->Upgrades.empty());
    }
    if (key == "GameProfile_Levels") {
        EXPECT_TRUE(q->Levels.empty());
    }
    if (key == "GameProfile_Analytics") {
        EXPECT_EQ(q->Analitics, nullptr);
    }
    if (key == "GameProfile_Offer") {
        EXPECT_EQ(q->Offer, nullptr);
    }
    if (key == "GameProfile_Shop") {
        EXPECT_EQ(q->Shop, nullptr);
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
                             return engine::testing::CaseName(key.substr(key.find('_') + 1));
                         });

TEST_F(SaveFormat, MapsTakeTheLaterOfARepeatedKeyAndRefuseFewerValuesThanKeys) {
    NewSaver()->Save(*SmallProfile());
    prefs->SetString("GameProfile_Upgrades", R"({"Keys":[1,1],"Values":[{"value":2},{"value":5}]})");
    prefs->SetString("GameProfile_SpawnedHays", R"({"Keys":[100,200],"Values":[1]})");
    engine::LogCapture log;
    auto q = LoadBack();
    EXPECT_EQ(q->Upgrades.at(EUpgrade::SawCount)->Value(), 5);
    EXPECT_TRUE(q->SpawnedHays.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to load SpawnedHays: "));
}

TEST_F(SaveFormat, UnknownMembersAreIgnoredAndMissingOnesKeepTheNewPartsValues) {
    NewSaver()->Save(*SmallProfile());
    prefs->SetString("GameProfile_Tutorial", R"({"IsMoved":true,"Extra":[1,2]})");
    prefs->SetString("GameProfile_Shop", R"({"TempSkin":0,"_skinsInfo":[{"Skin":1,"IsPurchased":true}]})");
    auto q = LoadBack();
    EXPECT_TRUE(q->Tutorial->IsMoved);
    EXPECT_EQ(q->Tutorial->ToUploadCount, 0);
    // Skins without a stored pair (added since) read as not owned.
    EXPECT_TRUE(q->Shop->IsSkinPurchased(ESkin::Default));
    EXPECT_FALSE(q->Shop->IsSkinPurchased(static_cast<ESkin>(2)));
}

TEST_F(SaveFormat, GrassChunksUseTwoUnderscoresAndBase64AndDeleteExactlyTheirRectangle) {
    auto saver = NewSaver();
    EXPECT_EQ(PrefsGameSaver::ChunkKey({0, 12}), "GrassChunk__0_12");
    const std::vector<std::uint8_t> bytes = {0, 255, 7};
    saver->SaveChunk({3, 5}, bytes);
    EXPECT_EQ(prefs->GetString("GrassChunk__3_5"), "AP8H");
    EXPECT_EQ(prefs->SaveCount(), 0);  // chunks wait for the next profile save
    std::vector<std::uint8_t> back;
    EXPECT_TRUE(saver->TryLoadChunk({3, 5}, back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(saver->TryLoadChunk({9, 9}, back));

    prefs->SetString("GrassChunk__4_4", "not base64!");
    EXPECT_FALSE(saver->TryLoadChunk({4, 4}, back));
    EXPECT_TRUE(back.empty());

    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) saver->SaveChunk({x, y}, bytes);
    saver->DeleteAllGrassChunks(2, 3);
    int left = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) left += saver->HasSave({x, y}) ? 1 : 0;
    EXPECT_EQ(left, 12 - 6);
    EXPECT_TRUE(saver->HasSave({2, 0}));
    EXPECT_TRUE(saver->HasSave({0, 3}));
}

TEST_F(SaveFormat, BoolsAreStoredAsOneOrZero) {
    DevicePrefsSaver store(prefs);
    store.SetBool("Vibro", true);
    EXPECT_EQ(prefs->GetInt("Vibro", -1), 1);
    prefs->SetInt("Vibro", 7);
    EXPECT_TRUE(store.GetBool("Vibro", false));
    store.SetBool("Vibro", false);
    EXPECT_FALSE(store.GetBool("Vibro", true));
}

}  // namespace
}  // namespace game
