/*
 * Reads JSON into a sample set of nested records and checks both the values that arrive and the
 * text of the errors. The ReadFields and ReadJson overloads describe the sample types, and kValid
 * is a complete JSON text that error tests damage in chosen spots. ReadRecord does a strict read
 * in one call; other tests build a RecordReader by hand, set its mode before any field is read,
 * then call ReadFields. Errors gather in a RecordErrors owned by the test, so one read can report
 * several.
 */
#include "engine/serial/RecordReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace test_records {

// JSON gives these as names, not numbers: "Pear" is accepted in Order, while 1 is refused with
// "expected a name".
enum class EFruit { None = 0, Apple = 1, Pear = 2 };

struct LevelData {
    int Price = 0;
    int Value = 0;
};

// Holds a list of records and is itself a map value, so an error path inside it mixes keys and
// indexes, as in Upgrades.Apple.Levels[1].Price.
struct UpgradeRecord {
    int LevelsInCycle = 0;
    bool IsHardCcyPrice = false;
    std::vector<LevelData> Levels;
};

// Read through ReadJson instead of ReadFields, because its JSON is a bare string and not an object
// with fields.
struct SceneName {
    std::string Name;
};

// Has members for the different value forms: numbers, text, vectors, enums, lists, maps with three
// kinds of key, nested records and a custom leaf.
struct FruitConfig {
    float Speed = 0;
    std::string Title;
    glm::vec3 Offset{0};
    glm::ivec2 Grid{0};
    glm::vec4 Tint{0};
    std::vector<EFruit> Order;
    std::map<EFruit, UpgradeRecord> Upgrades;
    std::map<std::string, int> ByName;
    std::map<int, float> ByLevel;
    SceneName Scene;
    std::vector<std::string> Islands;
    // std::vector<bool> hands out proxy objects instead of bool references, so its items cannot be
    // filled in place like those of the other lists.
    std::vector<bool> Flags;
    // Starts at a value other than zero, so a test can tell a default that was kept from one that
    // was overwritten with zero.
    float Optional = 7.5f;
};

// The overloads sit in the namespace of their record types, so an unqualified ReadFields(r, d)
// finds them by argument-dependent lookup. Moving one elsewhere would break that lookup.
void ReadFields(engine::RecordReader& r, LevelData& d) {
    r.Field("Price", d.Price);
    r.Field("Value", d.Value);
}

void ReadFields(engine::RecordReader& r, UpgradeRecord& u) {
    r.Field("LevelsInCycle", u.LevelsInCycle);
    r.Field("IsHardCcyPrice", u.IsHardCcyPrice);
    r.Field("Levels", u.Levels);
}

// Gives only the reason on failure. The reader puts the file and field in front, which yields
// "Scene': expected a scene name".
bool ReadJson(const nlohmann::json& j, SceneName& out, std::string& error) {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    if (!j.is_string() || j.get<std::string>().empty()) {
        error = "expected a scene name";
        return false;
    }
    out.Name = j.get<std::string>();
    return true;
}

// The names asked for here also define which keys are known: in strict reading, any other key in
// the object is an error.
void ReadFields(engine::RecordReader& r, FruitConfig& c) {
    r.Field("Speed", c.Speed);
    r.Field("Title", c.Title);
    r.Field("Offset", c.Offset);
    r.Field("Grid", c.Grid);
    r.Field("Tint", c.Tint);
    r.Field("Order", c.Order);
    r.Field("Upgrades", c.Upgrades);
    r.Field("ByName", c.ByName);
    r.Field("ByLevel", c.ByLevel);
    r.Field("Scene", c.Scene);
    r.Field("Islands", c.Islands);
    // The Ok test keeps a failed read from being reported twice: a field in error is left as it
    // was, so Islands would still be empty and would earn a second message.
    if (r.Ok() && c.Islands.empty()) r.Fail("Islands", "must not be empty");
    // Absence is allowed, but a value that is present is still checked: Flags of [true, 1] fails
    // at Flags[1].
    r.Optional("Flags", c.Flags);
    r.Optional("Optional", c.Optional);
}

}  // namespace test_records

// Stands outside test_records because a specialisation of an engine template cannot be declared in
// an unrelated namespace. The order of the entries shows in error text: "one of None, Apple,
// Pear".
template <>
struct engine::EnumNames<test_records::EFruit> {
    static constexpr engine::EnumEntry<test_records::EFruit> Entries[] = {
        {test_records::EFruit::None, "None"},
        {test_records::EFruit::Apple, "Apple"},
        {test_records::EFruit::Pear, "Pear"},
    };
};

namespace {

using test_records::EFruit;
using test_records::FruitConfig;

// Has every required field and leaves out Flags and Optional. JSON object keys are always strings,
// so the integer key of ByLevel is written "3". Speed is written as the integer 2 and still fills
// a float.
const char* kValid = R"({
  "Speed": 2,
  "Title": "Orchard",
  "Offset": [1, 2.5, -3],
  "Grid": [4, 5],
  "Tint": [1, 0.5, 0.25, 1],
  "Order": ["Pear", "Apple"],
  "Upgrades": {
    "Apple": {"LevelsInCycle": 3, "IsHardCcyPrice": false,
              "Levels": [{"Price": 10, "Value": 1}, {"Price": 20, "Value": 2}]}
  },
  "ByName": {"a": 1},
  "ByLevel": {"3": 0.5},
  "Scene": "Island1",
  "Islands": ["Island1", "Island2"]
})";

// Parses a fresh copy on each call, so changes never leak between tests. The pointer "/Speed"
// replaces that value; a last key that does not exist yet is added.
nlohmann::json WithChange(const std::string& pointer, const nlohmann::json& value) {
    nlohmann::json j = nlohmann::json::parse(kValid);
    j[nlohmann::json::json_pointer(pointer)] = value;
    return j;
}

TEST(RecordReader, ReadsEveryValueForm) {
    FruitConfig c;
    engine::RecordErrors errors;
    ASSERT_TRUE(engine::ReadRecord(nlohmann::json::parse(kValid), c, "fruit.json", errors)) << errors.Joined();
    EXPECT_FLOAT_EQ(c.Speed, 2.0f);
    EXPECT_EQ(c.Title, "Orchard");
    EXPECT_EQ(c.Offset, glm::vec3(1, 2.5f, -3));
    EXPECT_EQ(c.Grid, glm::ivec2(4, 5));
    EXPECT_EQ(c.Tint, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(c.Order, (std::vector<EFruit>{EFruit::Pear, EFruit::Apple}));
    // The count is asserted first because operator[] on the map would insert an empty record for a
    // missing key.
    ASSERT_EQ(c.Upgrades.count(EFruit::Apple), 1u);
    ASSERT_EQ(c.Upgrades[EFruit::Apple].Levels.size(), 2u);
    EXPECT_EQ(c.Upgrades[EFruit::Apple].Levels[1].Price, 20);
    EXPECT_EQ(c.ByName.at("a"), 1);
    EXPECT_FLOAT_EQ(c.ByLevel.at(3), 0.5f);
    EXPECT_EQ(c.Scene.Name, "Island1");
    EXPECT_FLOAT_EQ(c.Optional, 7.5f);  // absent optional keeps its default
}

// One change to the valid JSON and the single error it must cause.
struct BadCase {
    const char* what;
    std::string pointer;  // JSON pointer to change; erase when value is null and erase is set
    nlohmann::json value;
    bool erase;
    std::string expected;  // text the error line must contain
    // Found by GoogleTest to describe a failing case in words instead of a dump of its bytes.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what << " at " << c.pointer; }
};

class RecordReaderErrors : public ::testing::TestWithParam<BadCase> {};

// Exactly one error is demanded, so a single mistake must not set off follow-up messages about the
// same field or its parents.
TEST_P(RecordReaderErrors, NameFileAndField) {
    const BadCase& bad = GetParam();
    nlohmann::json j = nlohmann::json::parse(kValid);
    // Erasing has to go through the container: for /Upgrades/Apple/Levels/1/Price the parent
    // pointer reaches item 1 of Levels and back() gives Price. Assigning through the full pointer
    // also creates absent keys, which is how Sped and Flags get in.
    if (bad.erase)
        j[nlohmann::json::json_pointer(bad.pointer).parent_pointer()].erase(
            nlohmann::json::json_pointer(bad.pointer).back());
    else
        j[nlohmann::json::json_pointer(bad.pointer)] = bad.value;

    FruitConfig c;
    engine::RecordErrors errors;
    EXPECT_FALSE(engine::ReadRecord(j, c, "assets/config/fruit.json", errors));
    ASSERT_EQ(errors.Count(), 1u) << errors.Joined();
    // The joined text begins at the opening quote of the path, so "Speed'" has to be the whole
    // path and not the tail of a longer one.
    EXPECT_TRUE(errors.Contains("assets/config/fruit.json: field '" + bad.expected)) << errors.Joined();
}

// Range cases sit beyond their types: 1e300 is above the float limit of about 3.4e38, and
// 3000000000 is above 2147483647. The value is ignored where erase is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordReaderErrors,
    ::testing::Values(BadCase{"missing", "/Speed", nullptr, true, "Speed': missing required field"},
                      BadCase{"nested missing", "/Upgrades/Apple/Levels/1/Price", nullptr, true,
                              "Upgrades.Apple.Levels[1].Price': missing required field"},
                      BadCase{"wrong type", "/Speed", "fast", false, "Speed': expected a number, got a string"},
                      BadCase{"float out of range", "/Speed", 1e300, false, "Speed': 1e+300 is out of range"},
                      BadCase{"bool list item", "/Flags", nlohmann::json::array({true, 1}), false,
                              "Flags[1]': expected true or false, got an integer"},
                      BadCase{"fraction for int", "/Upgrades/Apple/LevelsInCycle", 2.5, false,
                              "Upgrades.Apple.LevelsInCycle': expected an integer"},
                      BadCase{"int out of range", "/Upgrades/Apple/LevelsInCycle", 3000000000LL, false,
                              "Upgrades.Apple.LevelsInCycle': 3000000000 is out of range"},
                      BadCase{"unknown field", "/Sped", 1, false, "Sped': unknown field"},
                      BadCase{"unknown nested field", "/Upgrades/Apple/Levels/0/Prize", 1, false,
                              "Upgrades.Apple.Levels[0].Prize': unknown field"},
                      BadCase{"bad enum name", "/Order/1", "Banana", false,
                              "Order[1]': 'Banana' is not a known name (one of None, Apple, Pear)"},
                      BadCase{"enum as number", "/Order/1", 1, false, "Order[1]': expected a name"},
                      BadCase{"bad enum key", "/Upgrades/Apricot", nlohmann::json::object(), false,
                              "Upgrades.Apricot': 'Apricot' is not a known name"},
                      BadCase{"short vector", "/Offset", nlohmann::json::array({1, 2}), false,
                              "Offset': expected an array of 3 numbers, got 2 elements"},
                      BadCase{"int vector with fraction", "/Grid/1", 1.5, false, "Grid[1]': expected an integer"},
                      BadCase{"bad int key", "/ByLevel/x", 1, false, "ByLevel.x': expected an integer"},
                      BadCase{"custom leaf", "/Scene", "", false, "Scene': expected a scene name"},
                      BadCase{"custom rule", "/Islands", nlohmann::json::array(), false, "Islands': must not be empty"},
                      BadCase{"not an object", "/Upgrades/Apple", 5, false,
                              "Upgrades.Apple': expected an object, got an integer"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "nested missing" becomes
        // nested_missing. The names must also stay unique within the suite.
        std::string name = info.param.what;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The three errors are the wrong type of Speed, the missing Title and the unknown Extra.
TEST(RecordReader, ReportsEveryErrorAndKeepsGoing) {
    nlohmann::json j = WithChange("/Speed", "x");
    j.erase("Title");
    j["Extra"] = 1;
    FruitConfig c;
    engine::RecordErrors errors;
    EXPECT_FALSE(engine::ReadRecord(j, c, "f.json", errors));
    EXPECT_EQ(errors.Count(), 3u) << errors.Joined();
    EXPECT_EQ(c.Order.size(), 2u);   // fields after the errors are still read
    EXPECT_FLOAT_EQ(c.Speed, 0.0f);  // the field in error is left as it was
}

TEST(RecordReader, TopLevelMustBeAnObject) {
    FruitConfig c;
    engine::RecordErrors errors;
    EXPECT_FALSE(engine::ReadRecord(nlohmann::json::array(), c, "f.json", errors));
    // There is no field part in this message, since the failure comes before any field is reached.
    EXPECT_TRUE(errors.Contains("f.json: expected an object, got an array")) << errors.Joined();
}

TEST(RecordReader, LooseReaderIgnoresUnknownFields) {
    nlohmann::json j = {{"Price", 3}, {"Value", 4}, {"Later", true}};
    engine::RecordErrors errors;
    engine::RecordReader r(j, "save.json", errors);
    r.SetRejectUnknown(false);
    test_records::LevelData d;
    ReadFields(r, d);
    // A key can be called unknown only after every field has been asked for, so Finish comes after
    // ReadFields.
    r.Finish();
    EXPECT_TRUE(errors.Empty()) << errors.Joined();
    EXPECT_EQ(d.Value, 4);
}

// A partial object sets the fields it names, down into nested records and list items; the rest
// keep their values and names the record lacks are ignored. Wrong kinds are still errors.
TEST(RecordReader, LooseModeMakesEveryFieldOptionalAllTheWayDown) {
    // nlohmann makes an object from a list of pairs that each start with a string, and an array
    // from other lists. Levels is therefore an array of two objects, {"Price": 5} and {"Value": 2,
    // "Note": "x"}.
    nlohmann::json j = {
        {"IsHardCcyPrice", true}, {"Levels", {{{"Price", 5}}, {{"Value", 2}, {"Note", "x"}}}}, {"Extra", 1}};
    engine::RecordErrors errors;
    engine::RecordReader r(j, "sheet", errors);
    r.SetLoose(true);
    test_records::UpgradeRecord u;
    // Set to something other than the default 0, so that a kept value can be told from a reset
    // one.
    u.LevelsInCycle = 4;
    ReadFields(r, u);
    r.Finish();
    EXPECT_TRUE(errors.Empty()) << errors.Joined();
    EXPECT_EQ(u.LevelsInCycle, 4);
    EXPECT_TRUE(u.IsHardCcyPrice);
    ASSERT_EQ(u.Levels.size(), 2u);
    EXPECT_EQ(u.Levels[0].Price, 5);
    EXPECT_EQ(u.Levels[0].Value, 0);
    EXPECT_EQ(u.Levels[1].Value, 2);

    // Reuses the error list, which was just shown to be empty, so the text found below must come
    // from this read.
    nlohmann::json wrong = {{"LevelsInCycle", "four"}};
    engine::RecordReader w(wrong, "sheet", errors);
    w.SetLoose(true);
    ReadFields(w, u);
    EXPECT_TRUE(errors.Contains("LevelsInCycle")) << errors.Joined();
    EXPECT_EQ(u.LevelsInCycle, 4);
}

// Strict reading is unchanged: a missing field is still reported.
TEST(RecordReader, WithoutLooseModeAMissingFieldIsAnError) {
    nlohmann::json j = {{"Price", 3}};
    engine::RecordErrors errors;
    engine::RecordReader r(j, "f.json", errors);
    test_records::LevelData d;
    // Finish is not needed here: asking for the absent Value reports the error at once.
    ReadFields(r, d);
    EXPECT_TRUE(errors.Contains("missing required field")) << errors.Joined();
}

}  // namespace
