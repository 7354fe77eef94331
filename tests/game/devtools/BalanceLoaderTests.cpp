// The balance loader: which ranges the start-up load asks for and in what order (with and
// without the farmer system), what each range writes into the designer records, the missing-
// values warning, a service that can't be reached, and the developer uploads.

#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/GenerationConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/config/UpgradesConfig.h"
#include "engine/core/Log.h"
#include "engine/text/EnumNames.h"
#include "game/devtools/BalanceLoader.h"
#include "game/devtools/GoogleSheetLoader.h"
#include "game/devtools/GoogleSheetsConfig.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeSheetsClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Ranges = std::vector<std::string>;

// Builds the upgrade batch a test expects by putting the sheet name and an exclamation mark before
// each cell range, so "v2.0" and "C4:D7" give "v2.0!C4:D7". The sixteen ranges keep the order of
// the request, because the tests compare whole vectors element by element.
Ranges UpgradeRanges(const std::string& sheet) {
    Ranges out;
    for (const char* range :
         {"C4:D7", "E4:F7", "G4:H9", "C13:D54", "E13:F54", "G13:H54", "I13:J54", "K13:L54", "N13:O54", "P13:Q54",
          "S13:T18", "U13:V21", "W13:X18", "Y13:Z17", "AA13:AB23", "AC13:AD18"})
        out.push_back(sheet + "!" + range);
    return out;
}

// Holds one fake sheets client and one set of designer records, both shared with the loader under
// test. A test fills client->cells or changes a record, runs a loader from Make(), then inspects
// the same records or the requests the client noted. The starting values differ from those the
// tests load, so an untouched field can be told from an overwritten one.
class BalanceLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sheetLoader->SetService(client);
        sheetsConfig->SpreadsheetId = "balance-sheet";
        flags->LoadBalanceAtStart = true;
        flags->WithFarmerSystem = true;
        // Two levels, written price first: {10, 1} is price 10 and value 1. Tests that expect an
        // upgrade to stay untouched look for a size of 2, so a table loaded to prove a replacement
        // needs a different number of rows.
        for (EUpgrade u : {EUpgrade::SawCount, EUpgrade::TrunkSize, EUpgrade::WheelCount, EUpgrade::TrolleyCapacity,
                           EUpgrade::TrolleySpeed, EUpgrade::FarmerBackpackCapacity})
            upgrades->Upgrades[u].Levels = {{10, 1}, {20, 2}};
        // LevelsInCycle has no column in the upgrade tables. Setting it to 5 lets a test show that
        // replacing the levels leaves the rest of the upgrade record alone.
        upgrades->Upgrades[EUpgrade::SawCount].LevelsInCycle = 5;
        hero->Acceleration = 1;
        hero->Friction = 0.5f;
        farm->BuildingConfigs[EBuilding::Barn] = {
            100, EGoods::Hay, EGoods::Milk, EUpgrade::BarnCowAmount, EUpgrade::BarnCapacity, 1, 0.5f};
        farm->BuildingConfigs[EBuilding::Henhouse] = {
            50, EGoods::Hay, EGoods::Egg, EUpgrade::HenhouseChickenAmount, EUpgrade::HenhouseCapacity, 1, 0.5f};
        goods->Goods[EGoods::Egg] = {"Egg", "icon_egg", 5};
        goods->Goods[EGoods::Milk] = {"Milk", "icon_milk", 8};
    }

    // Returns a new loader over the fixture's shared records. The list is positional and must
    // follow the member order of BalanceLoader::Collaborators. Changes a test makes to the records
    // or flags before or after this call reach the loader, since both sides hold the same objects.
    BalanceLoader Make() {
        return BalanceLoader(
            {sheetLoader, sheetsConfig, flags, generation, upgrades, hero, gameplay, farm, goods, unload, trolley});
    }

    // Keeps the grouping of the reads: one inner list per request, so two ranges fetched together
    // and two fetched separately compare as different. Failed requests are in client->reads as
    // well.
    std::vector<Ranges> RequestedRanges() const {
        std::vector<Ranges> out;
        for (const auto& read : client->reads) out.push_back(read.ranges);
        return out;
    }

    std::shared_ptr<testing::FakeSheetsClient> client = std::make_shared<testing::FakeSheetsClient>();
    std::shared_ptr<GoogleSheetsConfig> sheetsConfig = std::make_shared<GoogleSheetsConfig>();
    // Built from sheetsConfig, so it has to be declared after it: members are initialised in
    // declaration order, and the other way round the loader would receive a pointer that is not
    // yet constructed.
    std::shared_ptr<GoogleSheetLoader> sheetLoader = std::make_shared<GoogleSheetLoader>(sheetsConfig);
    std::shared_ptr<FeatureFlagsConfig> flags = std::make_shared<FeatureFlagsConfig>();
    std::shared_ptr<GenerationConfig> generation = std::make_shared<GenerationConfig>();
    std::shared_ptr<UpgradesConfig> upgrades = std::make_shared<UpgradesConfig>();
    std::shared_ptr<HeroConfig> hero = std::make_shared<HeroConfig>();
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<FarmConfig> farm = std::make_shared<FarmConfig>();
    std::shared_ptr<GoodsConfig> goods = std::make_shared<GoodsConfig>();
    std::shared_ptr<UnloadBuildingConfig> unload = std::make_shared<UnloadBuildingConfig>();
    std::shared_ptr<TrolleyConfig> trolley = std::make_shared<TrolleyConfig>();
};

// ---- the start-up requests

struct StartCase {
    std::string name;
    bool farmer;
    // The expected requests in order, one inner list per request. A list with two ranges stands
    // for a single request that asks for both.
    std::vector<Ranges> requests;
};

// Lets gtest print the case by its name in failure messages, where it would otherwise dump the
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << c.name;
}

class StartUpRequests : public BalanceLoaderTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpRequests, AreMadeOneAfterTheOtherInTheirOrder) {
    // Overrides the true set in SetUp, so this has to come before Initialize(), which picks the
    // sheet and the number of requests from the flag.
    flags->WithFarmerSystem = GetParam().farmer;
    Make().Initialize();
    EXPECT_EQ(RequestedRanges(), GetParam().requests);
    for (const auto& read : client->reads) EXPECT_EQ(read.spreadsheetId, "balance-sheet");
}

// With the farmer system there are eight requests on "v2.0": the upgrade batch, four key-value
// ranges, the two building ranges, and one request holding both goods ranges. Without it the load
// uses "v1.0" and ends after the fifth request, so the building and goods ranges are not asked
// for.
INSTANTIATE_TEST_SUITE_P(
    FarmerSystem, StartUpRequests,
    ::testing::Values(StartCase{"with the farmer system",
                                true,
                                {UpgradeRanges("v2.0"),
                                 {"v2.0!J3:K4"},
                                 {"v2.0!J6:K7"},
                                 {"v2.0!U4:V5"},
                                 {"v2.0!L3:M3"},
                                 {"v2.0!N4:O5"},
                                 {"v2.0!P4:Q5"},
                                 {"v2.0!S4:T4", "v2.0!S5:T5"}}},
                      StartCase{
                          "without the farmer system",
                          false,
                          {UpgradeRanges("v1.0"), {"v1.0!J3:K4"}, {"v1.0!J6:K7"}, {"v1.0!U4:V5"}, {"v1.0!L3:M3"}}}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(BalanceLoaderTest, WithTheSwitchOffNothingIsRequestedAndNothingChanges) {
    flags->LoadBalanceAtStart = false;
    // Both cells would leave a mark if the load ran: the first would raise Acceleration from 1 to
    // 99, and the second, a table with nothing but a header, would empty the saw levels. The
    // unchanged values below therefore prove that nothing was applied.
    client->cells["v2.0!J3:K4"] = {{"Acceleration", 99}};
    client->cells["v2.0!C13:D54"] = {{"Value", "Price"}};
    Make().Initialize();
    EXPECT_TRUE(client->reads.empty());
    EXPECT_FLOAT_EQ(hero->Acceleration, 1);
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::SawCount].Levels.size(), 2u);
}

TEST_F(BalanceLoaderTest, TheRangesNameTheVersionSheet) {
    BalanceLoader loader = Make();
    EXPECT_EQ(loader.GetVersionSheet(), "v2.0");
    EXPECT_EQ(loader.ApplySheet("J3:K4"), "v2.0!J3:K4");
    EXPECT_EQ(loader.UpgradeRanges(), UpgradeRanges("v2.0"));
    EXPECT_EQ(loader.GoodsRanges(), (Ranges{"v2.0!S4:T4", "v2.0!S5:T5"}));
    EXPECT_EQ(loader.SpreadsheetId(), "balance-sheet");
    // The same loader object answers with the other sheet once the flag flips, so the version
    // sheet is worked out on each call and must not be cached in the constructor.
    flags->WithFarmerSystem = false;
    EXPECT_EQ(loader.ApplySheet("J3:K4"), "v1.0!J3:K4");
}

// ---- what the ranges write

TEST_F(BalanceLoaderTest, AnUpgradeTableReplacesThatUpgradesLevelsOnly) {
    // The first row is the header and is skipped, which leaves three levels from four rows. The
    // columns are Value then Price, so the last row {3, 400} becomes Levels[2] with value 3 and
    // price 400. The two levels from the fixture are dropped, not appended to.
    client->cells["v2.0!C13:D54"] = {{"Value", "Price"}, {1, 0}, {2, 150}, {3, 400}};
    Make().Initialize();
    const UpgradeConfig& saw = upgrades->Upgrades[EUpgrade::SawCount];
    ASSERT_EQ(saw.Levels.size(), 3u);
    EXPECT_EQ(saw.Levels[2].Value, 3);
    EXPECT_EQ(saw.Levels[2].Price, 400);
    EXPECT_EQ(saw.LevelsInCycle, 5) << "only the levels come from the spreadsheet";
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::TrunkSize].Levels.size(), 2u) << "a range without values changes nothing";
}

TEST_F(BalanceLoaderTest, AHeaderOnlyTableEmptiesThatUpgradesLevels) {
    // A header without rows counts as a table that was read and has no levels, so the two fixture
    // levels go. That differs from a range that comes back with no values at all, which leaves the
    // levels as they were.
    client->cells["v2.0!I13:J54"] = {{"Value", "Price"}};
    Make().Initialize();
    EXPECT_TRUE(upgrades->Upgrades[EUpgrade::TrunkSize].Levels.empty());
}

TEST_F(BalanceLoaderTest, ARangeWithoutValuesIsWarnedAboutAndTheLoadGoesOn) {
    // Values are supplied for a range before and a request after the empty ones, so the test can
    // show that an empty range in the batch skips just its own upgrade.
    client->cells["v2.0!C13:D54"] = {{"Value", "Price"}, {7, 70}};
    client->cells["v2.0!J3:K4"] = {{"Acceleration", 4}};
    // The capture has to exist before Initialize() runs, because it is the lines logged during the
    // load that are checked.
    engine::LogCapture log;
    Make().Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Data not found for \"ProngsCount\" upgrade! \r\n the range \"v2.0!E13:F54\" came back "
                             "without values"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Data not found for \"TrunkSize\" upgrade! \r\n "));
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::TrunkSize].Levels.size(), 2u);
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::SawCount].Levels.size(), 1u) << "the ranges before and after still read";
    EXPECT_FLOAT_EQ(hero->Acceleration, 4);
    // The warnings do not cut the sequence short: all eight requests of the farmer set-up are
    // still made.
    EXPECT_EQ(client->reads.size(), 8u);
}

struct BackpackCase {
    std::string name;
    bool early;
    bool late;
    // The Value column expected after the load, in level order. Prices are not compared.
    std::vector<int> values;
};

std::ostream& operator<<(std::ostream& out, const BackpackCase& c) {
    return out << c.name;
}

class FarmerBackpackRanges : public BalanceLoaderTest, public ::testing::WithParamInterface<BackpackCase> {};

// The farmer backpack has two ranges; the later one wins whenever it holds values.
TEST_P(FarmerBackpackRanges, TheLaterRangeReplacesTheEarlier) {
    // G4:H9 is the third range of the upgrade batch and AC13:AD18 the last. Both write the same
    // upgrade, so the outcome depends on the batch being applied in order; reordering the ranges
    // would change which table survives.
    if (GetParam().early) client->cells["v2.0!G4:H9"] = {{"Value", "Price"}, {4, 0}, {6, 100}};
    if (GetParam().late) client->cells["v2.0!AC13:AD18"] = {{"Value", "Price"}, {8, 0}};
    Make().Initialize();
    std::vector<int> values;
    for (const UpgradeData& level : upgrades->Upgrades[EUpgrade::FarmerBackpackCapacity].Levels)
        values.push_back(level.Value);
    EXPECT_EQ(values, GetParam().values);
}

// With both tables filled the result is {8} and not {4, 6, 8}, so the later table replaces the
// earlier one instead of extending it. An empty later range leaves {4, 6} standing, and with
// neither filled the fixture's values 1 and 2 remain.
INSTANTIATE_TEST_SUITE_P(Ranges, FarmerBackpackRanges,
                         ::testing::Values(BackpackCase{"both", true, true, {8}},
                                           BackpackCase{"only the early one", true, false, {4, 6}},
                                           BackpackCase{"only the late one", false, true, {8}},
                                           BackpackCase{"neither", false, false, {1, 2}}),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(BalanceLoaderTest, KeyValueRangesOverwriteTheNamedFieldsOfEachRecord) {
    // These ranges have no header: each row is a field name followed by its value, and a row
    // changes the field it names.
    client->cells["v2.0!J3:K4"] = {{"Acceleration", 3.5}, {"StickmanSpeed", 250}};
    client->cells["v2.0!J6:K7"] = {{"GemsByLevelAmount", 30}, {"FirstRewardRate", 0.3}};
    // A list arrives as text in a single cell. "[1, 5, 10]" has to be parsed into the three
    // integers checked below, while the plain number in the next row goes straight into its field.
    client->cells["v2.0!U4:V5"] = {{"CoinsAmounts", "[1, 5, 10]"}, {"HayCountInFarmHay", 12}};
    client->cells["v2.0!L3:M3"] = {{"Price", 45}};
    // PaidLevelFrom and ThirdRewardRate are not named by the ranges above. Giving them known
    // values first shows that a record is updated field by field and is not reset to defaults.
    trolley->PaidLevelFrom = 3;
    gameplay->ThirdRewardRate = 0.9f;
    Make().Initialize();
    EXPECT_FLOAT_EQ(hero->Acceleration, 3.5f);
    EXPECT_FLOAT_EQ(hero->StickmanSpeed, 250);
    EXPECT_FLOAT_EQ(hero->Friction, 0.5f) << "a field the range does not name keeps its value";
    EXPECT_EQ(gameplay->GemsByLevelAmount, 30);
    EXPECT_FLOAT_EQ(gameplay->FirstRewardRate, 0.3f);
    EXPECT_FLOAT_EQ(gameplay->ThirdRewardRate, 0.9f);
    EXPECT_EQ(unload->CoinsAmounts, (std::vector<int>{1, 5, 10}));
    EXPECT_EQ(unload->HayCountInFarmHay, 12);
    EXPECT_EQ(trolley->Price, 45);
    EXPECT_EQ(trolley->PaidLevelFrom, 3);
}

TEST_F(BalanceLoaderTest, TheBarnAndHenhouseRangesFeedTheirBuildings) {
    // The barn gets two fields and the henhouse one. The henhouse amount staying at 1 shows that
    // the barn's 3 does not leak into the other building, and the barn's product stays Milk
    // because no row names it.
    client->cells["v2.0!N4:O5"] = {{"Price", 700}, {"AmountPerAnimalProduce", 3}};
    client->cells["v2.0!P4:Q5"] = {{"Price", 300}};
    Make().Initialize();
    const FarmBuildingConfig& barn = farm->BuildingConfigs[EBuilding::Barn];
    const FarmBuildingConfig& henhouse = farm->BuildingConfigs[EBuilding::Henhouse];
    EXPECT_EQ(barn.Price, 700);
    EXPECT_EQ(barn.AmountPerAnimalProduce, 3);
    EXPECT_EQ(barn.ProductType, EGoods::Milk);
    EXPECT_EQ(henhouse.Price, 300);
    EXPECT_EQ(henhouse.AmountPerAnimalProduce, 1);
}

TEST_F(BalanceLoaderTest, WithoutTheFarmerSystemTheFarmAndGoodsAreLeftAlone) {
    flags->WithFarmerSystem = false;
    client->cells["v1.0!C4:D7"] = {{"Value", "Price"}, {2, 0}};
    // Filled on the sheet that is not in use. If the building ranges were still read from "v2.0",
    // the barn price would go from 100 to 700.
    client->cells["v2.0!N4:O5"] = {{"Price", 700}};
    Make().Initialize();
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::FarmerProngsCount].Levels.size(), 1u)
        << "the farmer's upgrade ranges come from the first-version sheet";
    EXPECT_EQ(farm->BuildingConfigs[EBuilding::Barn].Price, 100);
    EXPECT_EQ(goods->Goods[EGoods::Egg].Price, 5);
}

TEST_F(BalanceLoaderTest, AGoodsRangeChangesOnlyThePrice) {
    client->cells["v2.0!S4:T4"] = {{"Price", 9}};
    // Name and Icon rows are supplied on purpose. Milk takes the price 14 but keeps its name and
    // icon, so the goods ranges do not behave like the other key-value ranges, which write
    // whatever field they name.
    client->cells["v2.0!S5:T5"] = {{"Price", 14}, {"Name", "\"Cream\""}, {"Icon", "\"icon_cream\""}};
    Make().Initialize();
    EXPECT_EQ(goods->Goods[EGoods::Egg].Price, 9);
    EXPECT_EQ(goods->Goods[EGoods::Egg].Name, "Egg");
    EXPECT_EQ(goods->Goods[EGoods::Milk].Price, 14);
    EXPECT_EQ(goods->Goods[EGoods::Milk].Name, "Milk");
    EXPECT_EQ(goods->Goods[EGoods::Milk].Icon, "icon_milk");
}

TEST_F(BalanceLoaderTest, AMalformedRangeIsLoggedAndTheRestStillReads) {
    // "fast" cannot become a number, so Acceleration stays at 1. In the next table 1.5 does not
    // fit the whole-number Value, and the upgrade keeps both of its old levels instead of ending
    // up with a partly read list.
    client->cells["v2.0!J3:K4"] = {{"Acceleration", "fast"}, {"Friction", 2}};
    client->cells["v2.0!C13:D54"] = {{"Value", "Price"}, {1.5, 10}};
    client->cells["v2.0!L3:M3"] = {{"Price", 45}};
    engine::LogCapture log;
    Make().Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "v2.0!J3:K4")) << "the range that did not read is named";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SawCount"));
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::SawCount].Levels.size(), 2u) << "a table that does not read changes nothing";
    EXPECT_FLOAT_EQ(hero->Acceleration, 1);
    EXPECT_EQ(trolley->Price, 45);
    EXPECT_EQ(client->reads.size(), 8u);
}

// ---- the service can't be reached

TEST_F(BalanceLoaderTest, AServiceThatCantBeReachedStopsTheLoadWithAnErrorLine) {
    // The fake fails from the request with this number on, counting from 1, so here the very first
    // one fails. It notes a request before failing it, which is why reads holds one entry below.
    client->failFromRequest = 1;
    engine::LogCapture log;
    // The failure must end inside Initialize() as an error line. An exception leaving it would
    // turn a missing network into a failed start-up.
    EXPECT_NO_THROW(Make().Initialize());
    EXPECT_EQ(client->reads.size(), 1u) << "one failed request is enough; the others are not tried";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no network in tests"));
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::SawCount].Levels.size(), 2u);
    EXPECT_FLOAT_EQ(hero->Acceleration, 1);
}

TEST_F(BalanceLoaderTest, AFailureMidWayKeepsWhatWasReadBefore) {
    client->cells["v2.0!C13:D54"] = {{"Value", "Price"}, {1, 0}};
    client->cells["v2.0!J3:K4"] = {{"Acceleration", 6}};
    // Request 1 is the upgrade batch, request 2 the hero range, and request 3 fails. The results
    // of the first two are already in the records by then and are not rolled back, so each answer
    // is applied before the next request goes out.
    client->failFromRequest = 3;
    Make().Initialize();
    EXPECT_EQ(client->reads.size(), 3u);
    EXPECT_EQ(upgrades->Upgrades[EUpgrade::SawCount].Levels.size(), 1u);
    EXPECT_FLOAT_EQ(hero->Acceleration, 6);
}

// ---- the uploads

TEST_F(BalanceLoaderTest, UploadUpgradesWritesFourTablesIntoTheFirstVersionSheet) {
    // Levels are written price first, while the sheet wants the value first, so {100, 20} is
    // uploaded as {20, 100}.
    upgrades->Upgrades[EUpgrade::TrunkSize].Levels = {{0, 10}, {100, 20}, {250, 30}};
    upgrades->Upgrades[EUpgrade::TrolleySpeed].Levels = {{5, 1}};
    Make().UploadUpgrades();
    ASSERT_EQ(client->writes.size(), 4u);
    EXPECT_EQ(client->writes[0].spreadsheetId, "balance-sheet");
    // The upload starts at row 14, one below the header row that the load reads as part of
    // I13:J54. The last row is 14 plus the level count minus 1: three levels end at row 16, the
    // fixture's two at 15, and a single level at 14. The sheet is "v1.0" although the farmer
    // system is switched on.
    EXPECT_EQ(client->writes[0].range, "v1.0!I14:J16");
    EXPECT_EQ(client->writes[0].values, (SheetRows{{10, 0}, {20, 100}, {30, 250}})) << "each row is Value, Price";
    EXPECT_EQ(client->writes[1].range, "v1.0!K14:L15");
    EXPECT_EQ(client->writes[2].range, "v1.0!N14:O15");
    EXPECT_EQ(client->writes[3].range, "v1.0!P14:Q14");
    EXPECT_EQ(client->writes[3].values, (SheetRows{{1, 5}}));
}

TEST_F(BalanceLoaderTest, UploadUpgradeFormsItsRangeFromSheetColumnsAndRows) {
    upgrades->Upgrades[EUpgrade::SawCount].Levels = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    // The sheet name is used as given, without the version prefix. Four levels from row 7 end at
    // row 7 + 4 - 1 = 10.
    Make().UploadUpgrade("Draft", "AA", "AB", 7, EUpgrade::SawCount);
    ASSERT_EQ(client->writes.size(), 1u);
    EXPECT_EQ(client->writes[0].range, "Draft!AA7:AB10");
    EXPECT_EQ(client->writes[0].values, (SheetRows{{2, 1}, {4, 3}, {6, 5}, {8, 7}}));
}

TEST_F(BalanceLoaderTest, UploadGrassWritesHardnessHayValueAndSquarePerLevel) {
    // After the grass type come hardness, hay value and square. The second level has one grass
    // fewer, to show what happens to uneven rows.
    generation->Levels = {
        {1, {{EGrass::Green, 1, 0.5f, 100}, {EGrass::Yellow, 3, 1.25f, 40}}},
        {2, {{EGrass::Green, 2, 0.75f, 120}}},
    };
    Make().UploadGrass();
    ASSERT_EQ(client->writes.size(), 3u);
    EXPECT_EQ(client->writes[0].range, "Grass!B4:D5");
    // One row per level and one column per grass. The second level's row is simply shorter and is
    // not padded, while the range keeps its three columns. Two levels from row 4 end at row 5.
    EXPECT_EQ(client->writes[0].values, (SheetRows{{1, 3}, {2}}));
    EXPECT_EQ(client->writes[1].range, "Grass!F4:H5");
    EXPECT_EQ(client->writes[1].values, (SheetRows{{0.5f, 1.25f}, {0.75f}}));
    // JSON numbers compare equal across integer and float, so the comparison above would not
    // notice a changed type. The type is checked separately here, and again for the whole-number
    // squares below.
    EXPECT_TRUE(client->writes[1].values[0][0].is_number_float());
    EXPECT_EQ(client->writes[2].range, "Grass!J4:L5");
    EXPECT_EQ(client->writes[2].values, (SheetRows{{100, 40}, {120}}));
    EXPECT_TRUE(client->writes[2].values[0][0].is_number_integer());
}

TEST_F(BalanceLoaderTest, AFailedUploadIsLogged) {
    client->failFromRequest = 1;
    upgrades->Upgrades[EUpgrade::TrunkSize].Levels = {{0, 10}};
    engine::LogCapture log;
    EXPECT_NO_THROW(Make().UploadUpgrades());
    // The error line names the range that failed. With a single level the range starts and ends on
    // row 14.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "v1.0!I14:J14"));
}

TEST_F(BalanceLoaderTest, EveryRangeWithValuesReadsWithoutAWarning) {
    // A header and one row per table, so an upgrade that was read ends with exactly one level.
    // Filling all the ranges leaves the missing-values warning no reason to appear.
    for (const std::string& range : UpgradeRanges("v2.0")) client->cells[range] = {{"Value", "Price"}, {1, 0}};
    for (const char* range : {"v2.0!J3:K4", "v2.0!J6:K7", "v2.0!U4:V5", "v2.0!L3:M3", "v2.0!N4:O5", "v2.0!P4:Q5",
                              "v2.0!S4:T4", "v2.0!S5:T5"})
        client->cells[range] = {{"Price", 1}};
    engine::LogCapture log;
    Make().Initialize();
    // Relies on the log levels being ordered by severity: anything at Warning or above fails the
    // test and prints its text.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
    for (EUpgrade u : {EUpgrade::SawCount, EUpgrade::HayloftCapacity, EUpgrade::BarnCowAmount})
        EXPECT_EQ(upgrades->Upgrades[u].Levels.size(), 1u) << engine::EnumName(u);
}

TEST_F(BalanceLoaderTest, AGoodsRangeWithoutValuesKeepsThatPriceAndSaysSo) {
    client->cells["v2.0!S4:T4"] = {{"Price", 9}};
    engine::LogCapture log;
    // Both goods ranges come back from one request but are judged separately: Egg takes its new
    // price of 9, and Milk keeps the fixture's 8 and is named in a warning.
    Make().Initialize();
    EXPECT_EQ(goods->Goods[EGoods::Egg].Price, 9);
    EXPECT_EQ(goods->Goods[EGoods::Milk].Price, 8);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Milk"));
}

TEST_F(BalanceLoaderTest, AFailedGrassUploadIsLoggedAndTheOtherColumnsAreStillWritten) {
    generation->Levels = {{1, {{EGrass::Green, 1, 0.5f, 100}}}};
    // The first write succeeds, and the second and third fail. All three are still attempted,
    // unlike the start-up load, which stops at its first failed request. With one level the ranges
    // begin and end on row 4.
    client->failFromRequest = 2;
    engine::LogCapture log;
    Make().UploadGrass();
    EXPECT_EQ(client->writes.size(), 3u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Grass!B4:D4"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Grass!F4:H4"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Grass!J4:L4"));
}

// Each record it feeds is required: a context without one is a wiring fault, named at once.
TEST_F(BalanceLoaderTest, EveryCollaboratorIsRequired) {
    for (int missing = 0; missing < 11; ++missing) {
        // Rebuilt on each pass so that exactly one pointer is null at a time. A new collaborator
        // needs another case and a higher loop limit, or its check goes untested.
        BalanceLoader::Collaborators c{sheetLoader, sheetsConfig, flags, generation, upgrades, hero,
                                       gameplay,    farm,         goods, unload,     trolley};
        switch (missing) {
            case 0:
                c.sheets = nullptr;
                break;
            case 1:
                c.sheetsConfig = nullptr;
                break;
            case 2:
                c.flags = nullptr;
                break;
            case 3:
                c.generation = nullptr;
                break;
            case 4:
                c.upgrades = nullptr;
                break;
            case 5:
                c.hero = nullptr;
                break;
            case 6:
                c.gameplay = nullptr;
                break;
            case 7:
                c.farm = nullptr;
                break;
            case 8:
                c.goods = nullptr;
                break;
            case 9:
                c.unloadBuilding = nullptr;
                break;
            default:
                c.trolley = nullptr;
                break;
        }
        // The constructor itself has to throw, so the fault shows when the loader is wired up and
        // not at the first load.
        EXPECT_THROW(BalanceLoader{c}, std::invalid_argument) << "collaborator " << missing;
    }
}

}  // namespace
}  // namespace game
