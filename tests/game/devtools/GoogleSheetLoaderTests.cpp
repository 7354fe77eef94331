// The balance spreadsheet's sheet loader: the JSON texts it makes of key-value and table ranges,
// how the game's JSON reader takes them (partial objects, short rows, header-only tables), and
// the answers it keeps.

#include "core/config/HeroConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/config/UpgradeData.h"
#include "core/config/config_fields.h"
#include "game/devtools/GoogleSheetLoader.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/FakeSheetsClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::json;

// One conversion: the rows as the spreadsheet gives them and the exact text expected, spaces
// included.
struct TextCase {
    std::string name;
    SheetRows rows;
    std::string expected;
};

// Lets GoogleTest print the case by its name in a failure message, not as raw bytes.
std::ostream& operator<<(std::ostream& out, const TextCase& c) {
    return out << c.name;
}

std::string CaseLabel(const ::testing::TestParamInfo<TextCase>& info) {
    // The case names are sentences with spaces, which GoogleTest does not accept in test names, so
    // they go through CaseName first.
    return engine::testing::CaseName(info.param.name);
}

// The loader has an empty configuration and no service. That is enough for the conversions, while
// requests need SetService first.
GoogleSheetLoader MakeLoader() {
    return GoogleSheetLoader(std::make_shared<GoogleSheetsConfig>());
}

class KeyValueJson : public ::testing::TestWithParam<TextCase> {};

TEST_P(KeyValueJson, IsTheTextTheReaderTakes) {
    GoogleSheetLoader loader = MakeLoader();
    const std::string text = loader.GetJsonObject(GetParam().rows);
    EXPECT_EQ(text, GetParam().expected);
    // With exceptions turned off, parse returns a discarded value for bad text, so a failure shows
    // the text and does not end the test with an exception.
    EXPECT_FALSE(Json::parse(text, nullptr, false).is_discarded()) << text;
}

// Text cells go in without quotes, which is how a list written in one cell becomes a JSON array. A
// whole number such as 5.0 is written as 5, so that an integer field can take it. Rows with no
// value, or a blank one, are left out, so they cannot overwrite a field.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyValueJson,
    ::testing::Values(
        TextCase{"two rows",
                 {{"Acceleration", 2.5}, {"MowerBackpackCapacity", 40}},
                 R"({ "Acceleration":2.5, "MowerBackpackCapacity":40 })"},
        TextCase{"one row", {{"Price", 7}}, R"({ "Price":7 })"}, TextCase{"no rows", {}, "{  }"},
        TextCase{"a cell of JSON text goes in as it stands",
                 {{"CoinsAmounts", "[1, 2, 3]"}, {"HayConsumptionRate", "[0.5, 2]"}},
                 R"({ "CoinsAmounts":[1, 2, 3], "HayConsumptionRate":[0.5, 2] })"},
        TextCase{"a whole number in floating form loses its fraction",
                 {{"Price", 5.0}, {"Rate", -3.0}},
                 R"({ "Price":5, "Rate":-3 })"},
        TextCase{"a fraction keeps a decimal point", {{"Friction", 0.1}}, R"({ "Friction":0.1 })"},
        TextCase{"a number beyond exact whole numbers keeps its exponent", {{"Far", 1e20}}, R"({ "Far":1e+20 })"},
        TextCase{"a boolean", {{"On", true}}, R"({ "On":true })"},
        TextCase{"a row without a value cell is left out", {{"Lonely"}, {"Price", 3}}, R"({ "Price":3 })"},
        TextCase{"a blank value cell is left out", {{"Price", ""}, {"Value", 4}}, R"({ "Value":4 })"},
        TextCase{"cells beyond the second are not read", {{"Price", 3, "note"}}, R"({ "Price":3 })"},
        TextCase{"a quote in a name stays inside the name", {{R"(Pr"ice)", 3}}, R"({ "Pr\"ice":3 })"}),
    CaseLabel);

class TableJson : public ::testing::TestWithParam<TextCase> {};

TEST_P(TableJson, IsTheTextTheReaderTakes) {
    GoogleSheetLoader loader = MakeLoader();
    const std::string text = loader.GetJsonArray(GetParam().rows);
    EXPECT_EQ(text, GetParam().expected);
    EXPECT_FALSE(Json::parse(text, nullptr, false).is_discarded()) << text;
}

// The first row gives the names and each later row makes one record. Under Value and Price the row
// {3} becomes { "Value":3 }, leaving Price to its default. An empty row still makes a record, so
// later records keep their positions. A header alone and no rows at all both give an empty array.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableJson,
    ::testing::Values(TextCase{"two records",
                               {{"Value", "Price"}, {1, 10}, {2, 20}},
                               R"([ { "Value":1, "Price":10 }, { "Value":2, "Price":20 } ])"},
                      TextCase{"one record", {{"Value", "Price"}, {1, 10}}, R"([ { "Value":1, "Price":10 } ])"},
                      TextCase{"a short row names only its cells",
                               {{"Value", "Price"}, {3}, {4, 40}},
                               R"([ { "Value":3 }, { "Value":4, "Price":40 } ])"},
                      TextCase{"an empty row is a record of defaults", {{"Value", "Price"}, {}}, "[ {  } ]"},
                      TextCase{"a header alone", {{"Value", "Price"}}, "[  ]"}, TextCase{"no rows at all", {}, "[  ]"},
                      TextCase{"cells beyond the header are left out", {{"Value"}, {1, 99}}, R"([ { "Value":1 } ])"},
                      TextCase{"a blank cell is left out", {{"Value", "Price"}, {"", 10}}, R"([ { "Price":10 } ])"},
                      TextCase{"whole numbers in floating form",
                               {{"Value", "Price"}, {2.0, 1500.0}},
                               R"([ { "Value":2, "Price":1500 } ])"}),
    CaseLabel);

// The loader keeps one text builder: a second conversion starts from nothing.
TEST(GoogleSheetLoader, EachConversionStartsAfresh) {
    GoogleSheetLoader loader = MakeLoader();
    // The result is not needed; the call is there to fill the builder. Text left over from it
    // would appear in front of the next result.
    loader.GetJsonArray(SheetRows{{"Value"}, {1}, {2}});
    EXPECT_EQ(loader.GetJsonObject(SheetRows{{"Price", 1}}), R"({ "Price":1 })");
    EXPECT_EQ(loader.GetJsonArray(SheetRows{{"Value"}, {5}}), R"([ { "Value":5 } ])");
}

// Tests put cells into the fake client under a range's name, call Load, and then read the answer
// by the range's index in the request.
class LoadedSheet : public ::testing::Test {
protected:
    void SetUp() override { loader.SetService(client); }

    std::shared_ptr<testing::FakeSheetsClient> client = std::make_shared<testing::FakeSheetsClient>();
    GoogleSheetLoader loader = MakeLoader();
};

TEST_F(LoadedSheet, LoadAsksForEveryRangeInOneRequestAndKeepsTheAnswer) {
    client->cells["v2.0!A1:B2"] = {{"Value", "Price"}, {1, 2}};
    const SheetBatchAnswer answer = loader.Load("sheet-id", {"v2.0!A1:B2", "v2.0!C1:D2"});
    ASSERT_EQ(client->reads.size(), 1u);
    EXPECT_EQ(client->reads[0].spreadsheetId, "sheet-id");
    EXPECT_EQ(client->reads[0].ranges, (std::vector<std::string>{"v2.0!A1:B2", "v2.0!C1:D2"}));
    ASSERT_EQ(loader.LastResponse().ValueRanges.size(), 2u);
    EXPECT_EQ(loader.LastResponse().ValueRanges[0].Range, "v2.0!A1:B2");
    // The client has no cells for the second range. It still keeps its place in the answer, with
    // no values, so indexes go on matching the order of the request.
    EXPECT_FALSE(answer.ValueRanges[1].Values.has_value());
}

TEST_F(LoadedSheet, ReadsTablesAsListsShortRowsKeepingDefaults) {
    // Four rows follow the header: a full one, a short one, an empty one and another full one. All
    // four must come out, so the last is found at index 3.
    client->cells["t"] = {{"Value", "Price"}, {1, 100}, {2}, {}, {3, 300}};
    loader.Load("id", {"t"});
    const std::vector<UpgradeData> levels = loader.GetList<UpgradeData>(0);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].Value, 1);
    EXPECT_EQ(levels[0].Price, 100);
    EXPECT_EQ(levels[1].Value, 2);
    EXPECT_EQ(levels[1].Price, 0);
    EXPECT_EQ(levels[2].Value, 0);
    EXPECT_EQ(levels[3].Price, 300);
}

TEST_F(LoadedSheet, AHeaderOnlyTableIsAnEmptyList) {
    client->cells["t"] = {{"Value", "Price"}};
    loader.Load("id", {"t"});
    // A header without rows is a valid empty table, unlike a range without values, which throws.
    EXPECT_TRUE(loader.GetList<UpgradeData>(0).empty());
}

TEST_F(LoadedSheet, ColumnsTheRecordLacksAreIgnored) {
    // Value is the second column here, so cells must be matched to fields by the header's names,
    // not by position.
    client->cells["t"] = {{"Level", "Value", "Price"}, {1, 5, 50}};
    loader.Load("id", {"t"});
    const auto levels = loader.GetList<UpgradeData>(0);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].Value, 5);
    EXPECT_EQ(levels[0].Price, 50);
}

TEST_F(LoadedSheet, PopulateObjectSetsOnlyTheNamedFields) {
    client->cells["kv"] = {{"Acceleration", 7.5}, {"MowerBackpackCapacity", 80}, {"NoSuchField", 1}};
    loader.Load("id", {"kv"});
    HeroConfig hero;
    // The fields get values other than those in the sheet, so it is clear afterwards which were
    // written and which were left alone. The unknown name in the last row must be skipped without
    // an error.
    hero.Acceleration = 1;
    hero.Deceleration = 3;
    hero.MowerBackpackCapacity = 10;
    hero.FarmerBackpackUnitSize = {1, 2, 3};
    loader.PopulateObject(hero, 0);
    EXPECT_FLOAT_EQ(hero.Acceleration, 7.5f);
    EXPECT_EQ(hero.MowerBackpackCapacity, 80);
    EXPECT_FLOAT_EQ(hero.Deceleration, 3);
    EXPECT_EQ(hero.FarmerBackpackUnitSize, glm::vec3(1, 2, 3));
}

TEST_F(LoadedSheet, PopulateObjectTakesListsAndVectorsWrittenAsJsonText) {
    // The cells hold text, but it enters the JSON without quotes, so the reader sees arrays and
    // can fill a list or a vector.
    client->cells["kv"] = {{"CoinsAmounts", "[5, 10]"}, {"HayConsumptionRate", "[0.25, 4]"}};
    loader.Load("id", {"kv"});
    UnloadBuildingConfig unload;
    unload.JumpTweenHeight = 2;
    loader.PopulateObject(unload, 0);
    EXPECT_EQ(unload.CoinsAmounts, (std::vector<int>{5, 10}));
    EXPECT_EQ(unload.HayConsumptionRate, glm::vec2(0.25f, 4));
    EXPECT_FLOAT_EQ(unload.JumpTweenHeight, 2);
}

TEST_F(LoadedSheet, AValueOfTheWrongKindIsNamedAndTheOtherFieldsStillSet) {
    // The bad value stands before the good one, so reading must go on after the first error and
    // report it only afterwards.
    client->cells["kv"] = {{"MowerBackpackCapacity", 2.5}, {"Acceleration", 9}};
    loader.Load("id", {"kv"});
    HeroConfig hero;
    hero.MowerBackpackCapacity = 10;
    // Caught by hand because the message is checked too: it has to name both the field and the
    // range.
    try {
        loader.PopulateObject(hero, 0);
        ADD_FAILURE() << "a fraction for an integer field must be reported";
    } catch (const SheetDataError& e) {
        EXPECT_NE(std::string(e.what()).find("MowerBackpackCapacity"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("kv"), std::string::npos) << "names the range: " << e.what();
    }
    // The old value stays: 2.5 is neither rounded nor cut to 2.
    EXPECT_EQ(hero.MowerBackpackCapacity, 10);
    EXPECT_FLOAT_EQ(hero.Acceleration, 9);
}

TEST_F(LoadedSheet, GetMakesANewRecord) {
    client->cells["kv"] = {{"Price", 12}};
    loader.Load("id", {"kv"});
    const UpgradeData data = loader.Get<UpgradeData>(0);
    EXPECT_EQ(data.Price, 12);
    // Nothing was there to fill in, so a field the sheet does not name has the record's default.
    EXPECT_EQ(data.Value, 0);
}

TEST_F(LoadedSheet, ARangeWithoutValuesIsReportedAsMissing) {
    loader.Load("id", {"v2.0!C4:D7"});
    HeroConfig hero;
    EXPECT_THROW(loader.GetList<UpgradeData>(0), SheetValuesMissing);
    EXPECT_THROW(loader.PopulateObject(hero, 0), SheetValuesMissing);
    EXPECT_THROW(loader.Get<UpgradeData>(0), SheetValuesMissing);
    // An index past the end of the answer gives the same error as a range without values, so
    // callers have one case to handle.
    EXPECT_THROW(loader.GetList<UpgradeData>(1), SheetValuesMissing) << "the answer has one range only";
}

TEST_F(LoadedSheet, AnExplicitAnswerIsReadInsteadOfTheLastOne) {
    client->cells["a"] = {{"Price", 1}};
    client->cells["b"] = {{"Price", 2}};
    const SheetBatchAnswer first = loader.Load("id", {"a"});
    loader.Load("id", {"b"});
    // The second Load replaced the kept answer, while the first one, returned by value, can still
    // be read through the overload that takes an answer.
    EXPECT_EQ(loader.Get<UpgradeData>(0).Price, 2);
    EXPECT_EQ(loader.Get<UpgradeData>(first, 0).Price, 1);
    // An answer put together by hand works too, so reading does not depend on an earlier Load of
    // that range.
    EXPECT_EQ(loader.GetList<UpgradeData>(SheetBatchAnswer{"id", {{"c", SheetRows{{"Price"}, {3}}}}}, 0)[0].Price, 3);
}

TEST_F(LoadedSheet, AFailedLoadLeavesNoEarlierAnswerBehind) {
    client->cells["a"] = {{"Price", 1}};
    loader.Load("id", {"a"});
    // The first request has already succeeded, so the next one, the second, is the first to fail.
    client->failFromRequest = 2;
    EXPECT_THROW(loader.Load("id", {"a"}), SheetsRequestError);
    // The kept answer is cleared when a load fails; otherwise Get would quietly return the old
    // price as if it were new.
    EXPECT_TRUE(loader.LastResponse().ValueRanges.empty());
    EXPECT_THROW(loader.Get<UpgradeData>(0), SheetValuesMissing);
}

TEST_F(LoadedSheet, UpdateWritesTheRowsIntoTheRange) {
    loader.Update("id", "v1.0!I14:J15", {{1, 100}, {2, 200}});
    ASSERT_EQ(client->writes.size(), 1u);
    EXPECT_EQ(client->writes[0].range, "v1.0!I14:J15");
    // The rows must arrive as given, in one write, without being turned into JSON text.
    EXPECT_EQ(client->writes[0].values, (SheetRows{{1, 100}, {2, 200}}));
}

TEST(GoogleSheetLoader, WithoutAServiceEveryRequestFails) {
    // SetService is not called here. Reading and writing then fail with the same error type as a
    // failed request, so a caller needs no separate check for an absent service.
    GoogleSheetLoader loader = MakeLoader();
    EXPECT_THROW(loader.Load("id", {"a"}), SheetsRequestError);
    EXPECT_THROW(loader.Update("id", "a", {}), SheetsRequestError);
}

}  // namespace
}  // namespace game
