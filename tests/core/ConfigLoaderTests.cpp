/*
 * Checks the game's data files against the loader from both sides: the shipped files must load and
 * hold the values the game counts on, and damaged copies must be refused with an error that names
 * the place. Tests on the shipped data read the config folder directly. Tests that change
 * something work on a scratch copy made afresh for each test, where a single edit is written back
 * and the whole folder is loaded again. Most refusals are rows of one table, run by one
 * parameterized test. The ease names are also checked directly against the tween layer's table.
 */
#include "core/config/RootConfigLoader.h"
#include "core/config/config_fields.h"

#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"
#include "engine/tween/Ease.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Without MOWLAND_ASSETS the path is relative, so the tests must then run from the folder that
// holds assets.
fs::path ConfigDir() {
    const char* root = std::getenv("MOWLAND_ASSETS");
    return fs::path(root ? root : "assets") / "config";
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the test is marked failed but goes on with whatever the json holds.
nlohmann::json ReadJson(const fs::path& file) {
    nlohmann::json json;
    std::string error;
    EXPECT_TRUE(engine::LoadJsonFile(file, json, error)) << error;
    return json;
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// loader opens the file.
void WriteJson(const fs::path& file, const nlohmann::json& json) {
    std::ofstream(file) << json.dump(2);
}

// A copy of the shipped data in a scratch folder, for tests that break one file.
class ConfigCopy : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterized test holds a slash before its case name; left in, it would
        // make nested folders instead of one.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        _dir = fs::temp_directory_path() /
               ("mowland_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name);
        // Clears what an interrupted run may have left, since copy_file throws when the target
        // already exists.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        for (const auto& name : game::RootConfigLoader::FileNames()) {
            // A listed name may include a subfolder, and copy_file does not create folders.
            fs::create_directories((_dir / name).parent_path());
            fs::copy_file(ConfigDir() / name, _dir / name);
        }
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Changes one file and leaves the rest as shipped, so a load that fails afterwards fails
    // because of the edit. The file must parse, as the edit works on the parsed value.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json json = ReadJson(_dir / file);
        edit(json);
        WriteJson(_dir / file, json);
    }

    // Loading fails, and one error line names both the file and the field.
    void ExpectRejected(const std::string& file, const std::string& field) {
        // Loads the folder through both entry points: TryLoad must return false and list the
        // errors, and LoadRootConfig must throw on the same data. File and field have to appear in
        // the same line; one line with the file and another with the field does not count.
        game::RootConfig config;
        engine::RecordErrors errors;
        EXPECT_FALSE(game::RootConfigLoader::TryLoad(_dir, config, errors));
        bool named = false;
        for (const auto& line : errors.Lines())
            named = named || (line.find(file) != std::string::npos && line.find(field) != std::string::npos);
        EXPECT_TRUE(named) << "no error names " << file << " and " << field << ":\n" << errors.Joined();
        EXPECT_THROW(game::LoadRootConfig(_dir), game::ConfigLoadError);
    }

    fs::path _dir;
};

}  // namespace

// The "parse all data" check: every shipped file is a record the loader knows and loads cleanly.
TEST(ConfigData, EveryShippedFileLoads) {
    std::shared_ptr<game::RootConfig> config;
    try {
        // The loader reports bad data by throwing; catching it here puts its text in the failure
        // message and ends the test.
        config = game::LoadRootConfig(ConfigDir());
    } catch (const game::ConfigLoadError& e) {
        FAIL() << e.what();
    }
    const auto& names = game::RootConfigLoader::FileNames();
    // A set drops repeats, so the size comparison after the loop fails if the loader lists a file
    // twice.
    const std::set<std::string> known(names.begin(), names.end());
    // A file the loader does not know is a misnamed or stale record (generation/ holds the
    // generator's own data besides its settings).
    for (const auto& entry : fs::directory_iterator(ConfigDir())) {
        // The iterator does not go into subfolders, so only JSON files directly in the config
        // folder are compared with the list.
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        EXPECT_TRUE(known.count(entry.path().filename().string())) << "stray data file " << entry.path();
    }
    EXPECT_EQ(known.size(), names.size());

    // Everything else under the folder (the generator's own data) is at least well-formed JSON.
    engine::Assets assets(ConfigDir().parent_path());
    engine::RecordErrors errors;
    // The lower bound guards against a walk that finds too few files and so reports no errors.
    // More files than names are fine, as the generator's own data is counted too.
    EXPECT_GE(assets.ParseEveryFile(errors, "config"), static_cast<int>(names.size()));
    EXPECT_TRUE(errors.Empty()) << errors.Joined();
}

TEST(ConfigData, ShippedValuesHoldTheGamesAssumptions) {
    auto c = game::LoadRootConfig(ConfigDir());
    // Asserted, not expected, because the loop below indexes the list up to 7 and would read past
    // the end of a shorter one.
    ASSERT_EQ(c->Scenes->Islands.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c->Scenes->Islands[i], "Island" + std::to_string(i + 1));
    EXPECT_EQ(c->Scenes->Splash, "Splash");
    // Stars come in order.
    EXPECT_LT(c->Gameplay->FirstRewardRate, c->Gameplay->SecondRewardRate);
    EXPECT_LT(c->Gameplay->SecondRewardRate, c->Gameplay->ThirdRewardRate);
    EXPECT_LT(c->Gameplay->ThirdRewardRate, 1.0f);
    // Prices rise level by level, and the driver's tools fill whole cycles.
    for (const auto& [type, upgrade] : c->Upgrades->Upgrades) {
        // Starts at 2, so the first pair compared is levels 1 and 2; level 0 has no part in the
        // price order.
        for (size_t i = 2; i < upgrade.Levels.size(); ++i)
            EXPECT_GT(upgrade.Levels[i].Price, upgrade.Levels[i - 1].Price) << engine::EnumName(type) << " level " << i;
        // Level 0 is not counted in the cycles: with 4 levels in a cycle, 9 entries pass (8 % 4 =
        // 0) and 10 fail (9 % 4 = 1). Upgrades without cycles are skipped, which also avoids a
        // remainder by zero.
        if (upgrade.LevelsInCycle > 0) {
            EXPECT_EQ((upgrade.Levels.size() - 1) % upgrade.LevelsInCycle, 0u) << engine::EnumName(type);
        }
    }
    // Every boost and grass type has its data.
    for (auto boost :
         {game::EBoost::GatherArea, game::EBoost::BladeSize, game::EBoost::EndlessTrunk, game::EBoost::MaxDamage})
        EXPECT_NO_THROW(c->Boosts->GetBoostData(boost));
    // Walks the enum's own table, so a newly added grass type is checked without a change here.
    // The boosts above are listed by hand and need a new entry for each new one.
    for (const auto& entry : engine::EnumNames<game::EGrass>::Entries)
        if (entry.value != game::EGrass::None) {
            EXPECT_TRUE(c->GrassTypes->Types.count(entry.value)) << entry.name;
        }
    EXPECT_GT(c->Hay->JumpTime, 0.0f);
}

// The control for the tests that edit: if the untouched copy did not load, a refusal after an edit
// would prove nothing.
TEST_F(ConfigCopy, CopyLoadsBeforeAnyEdit) {
    game::RootConfig config;
    engine::RecordErrors errors;
    EXPECT_TRUE(game::RootConfigLoader::TryLoad(_dir, config, errors)) << errors.Joined();
}

// Data may name every ease of the tween layer, and each one reaches the record as written.
TEST_F(ConfigCopy, EveryEaseOfTheTweenLayerLoads) {
    for (const auto& [name, ease] : engine::tween::EaseTable()) {
        // Each pass overwrites the same field of the same copy, so no restoring is needed between
        // names.
        Edit("Hay.json", [&](nlohmann::json& j) { j["CollectTweenEase"] = std::string(name); });
        game::RootConfig config;
        engine::RecordErrors errors;
        ASSERT_TRUE(game::RootConfigLoader::TryLoad(_dir, config, errors)) << name << ":\n" << errors.Joined();
        EXPECT_EQ(config.Hay->CollectTweenEase, name);
    }
}

// The check is the tween layer's table: its 31 names and nothing else, spelled exactly.
TEST(ConfigEaseNames, TheCheckAcceptsExactlyTheTweenLayersNames) {
    const auto table = engine::tween::EaseTable();
    EXPECT_EQ(table.size(), 31u);
    for (const auto& [name, ease] : table) {
        const std::string n(name);
        // Each name must pass as written and fail in lower case, with a space after it and with
        // Ease before it. A check that ignored case, trimmed blanks or stripped a prefix would be
        // caught. The lower-case test relies on every name having at least one capital.
        EXPECT_TRUE(game::IsKnownEase(n)) << n;
        std::string lower = n;
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_FALSE(game::IsKnownEase(lower)) << lower;
        EXPECT_FALSE(game::IsKnownEase(n + " ")) << n;
        EXPECT_FALSE(game::IsKnownEase("Ease" + n)) << n;
    }
    // Near misses and made-up names, to show the check does not accept more than the table holds.
    for (const char* other : {"", "Wobbly", "Unset", "Flash", "InFlash", "OutFlash", "InOutFlash", "INTERNAL_Zero"})
        EXPECT_FALSE(game::IsKnownEase(other)) << other;
}

// One edit of the shipped data each: loading fails and one error line names the file and the
// field.
struct Rejection {
    // Turned into the test's name by CaseName, so it has to be unique within the table.
    const char* name;
    const char* file;
    std::function<void(nlohmann::json&)> edit;  // null: the file is written as `raw`, or removed
    // Text looked for in the error line; it may be a bare field name or a full path such as
    // Upgrades.SawCount.Levels[2].Price.
    const char* field;
    // Read only when there is no edit; rows that leave it out get null.
    const char* raw = nullptr;
    // GoogleTest finds this by argument lookup and prints the file and case name in a failure,
    // where it would otherwise dump the struct's bytes.
    friend void PrintTo(const Rejection& c, std::ostream* os) { *os << c.file << ": " << c.name; }
};

// ConfigCopy brings the test base and the scratch folder, the interface adds only the parameter;
// each row therefore starts from a fresh copy.
class ConfigRejection : public ConfigCopy, public ::testing::WithParamInterface<Rejection> {};

TEST_P(ConfigRejection, LoadFailsNamingFileAndField) {
    const Rejection& c = GetParam();
    // An edit wins over raw text, and a row with neither removes the file. Broken JSON has to be
    // written directly, because Edit can only write out well-formed JSON.
    if (c.edit)
        Edit(c.file, c.edit);
    else if (c.raw)
        std::ofstream(_dir / c.file) << c.raw;
    else
        fs::remove(_dir / c.file);
    ExpectRejected(c.file, c.field);
}

using J = nlohmann::json;

// To add a case, name a file the loader lists, make one change and give the text its error must
// contain. Indexes in paths count from zero, so LODs[1] is the second entry. Where a whole record
// is erased, the expected text is the record's name. The lambda at the end builds the test names.
INSTANTIATE_TEST_SUITE_P(
    Edits, ConfigRejection,
    ::testing::Values(
        Rejection{"missing field", "Hero.json", [](J& j) { j.erase("Acceleration"); }, "Acceleration"},
        Rejection{"wrong type", "Hay.json", [](J& j) { j["JumpTime"] = "fast"; }, "JumpTime"},
        Rejection{"fraction for an integer", "Hero.json", [](J& j) { j["MowerBackpackCapacity"] = 12.5; },
                  "MowerBackpackCapacity"},
        Rejection{"unknown field", "Trolley.json", [](J& j) { j["Pirce"] = 10; }, "Pirce"},
        Rejection{"nested path", "Upgrades.json", [](J& j) { j["Upgrades"]["SawCount"]["Levels"][2].erase("Price"); },
                  "Upgrades.SawCount.Levels[2].Price"},
        Rejection{"unknown enum name", "Gameplay.json", [](J& j) { j["UnlockBuildingByLevel"]["Castle"] = 3; },
                  "UnlockBuildingByLevel.Castle"},
        Rejection{"empty island list", "Scenes.json", [](J& j) { j["Islands"] = J::array(); }, "Islands"},
        Rejection{"repeated scene", "Scenes.json", [](J& j) { j["Islands"][3] = "Island1"; }, "Islands[3]"},
        Rejection{"unknown easing", "Hay.json", [](J& j) { j["ScaleTweenToEase"] = "Wobbly"; }, "ScaleTweenToEase"},
        Rejection{"missing upgrade", "Upgrades.json", [](J& j) { j["Upgrades"].erase("HayloftCapacity"); },
                  "HayloftCapacity"},
        Rejection{"demand beyond a buyer's backpack", "Farm.json", [](J& j) { j["MaxGoodsDemand"] = 5; },
                  "MaxGoodsDemand"},
        Rejection{"missing booster", "Boosts.json", [](J& j) { j["Boosters"].erase(3); }, "MaxDamage"},
        Rejection{"default skin record", "Skins.json", [](J& j) { j["SkinConfigs"].erase("Default"); }, "Default"},
        Rejection{"second star per island", "SecondStarReward.json",
                  [](J& j) {
                      // A braced list of plain numbers becomes a JSON array. Three rewards are too
                      // few for the eight islands of the shipped scenes.
                      j["Coins"] = {0, 10, 20};
                  },
                  "Coins"},
        Rejection{"missing file", "Links.json", nullptr, ""},
        Rejection{"broken JSON", "Ui.json", nullptr, "", "{ \"BonusForUpgradeShowDelay\": 45,"},
        // Ranges: counts, rates, sizes and capacities the game divides by, loops over or allocates.
        Rejection{"no cut area per hay", "Hay.json", [](J& j) { j["GrassCellsIn1hay"] = 0; }, "GrassCellsIn1hay"},
        Rejection{"negative cut area per hay", "Hay.json", [](J& j) { j["GrassCellsIn1hay"] = -1; },
                  "GrassCellsIn1hay"},
        Rejection{"zero jump time", "Hay.json", [](J& j) { j["JumpTime"] = 0; }, "JumpTime"},
        Rejection{"negative trunk", "Hero.json", [](J& j) { j["MowerBackpackCapacity"] = -5; },
                  "MowerBackpackCapacity"},
        Rejection{"no trunk", "Hero.json", [](J& j) { j["MowerBackpackCapacity"] = 0; }, "MowerBackpackCapacity"},
        Rejection{"negative acceleration", "Hero.json", [](J& j) { j["Acceleration"] = -20; }, "Acceleration"},
        Rejection{"no consumption", "UnloadBuilding.json",
                  [](J& j) {
                      // Zero in the first place, while the next row puts a negative number in the
                      // second, so both values of the pair are shown to be checked.
                      j["HayConsumptionRate"] = {0, 25};
                  },
                  "HayConsumptionRate"},
        Rejection{"negative consumption", "UnloadBuilding.json",
                  [](J& j) {
                      j["HayConsumptionRate"] = {4, -1};
                  },
                  "HayConsumptionRate"},
        Rejection{"huge density", "Grass.json", [](J& j) { j["LODs"][0]["Density"] = 100000; }, "LODs[0].Density"},
        Rejection{"zero density", "Grass.json", [](J& j) { j["LODs"][1]["Density"] = 0; }, "LODs[1].Density"},
        Rejection{"negative boost", "Boosts.json", [](J& j) { j["BoostDuration"] = -30; }, "BoostDuration"},
        Rejection{"negative spawn delay", "Boosts.json", [](J& j) { j["SpawnMinMaxDelay"] = {-1, 5}; },
                  "SpawnMinMaxDelay"},
        Rejection{"negative ad interval", "Ads.json", [](J& j) { j["InterstitialInterval"] = -1; },
                  "InterstitialInterval"},
        Rejection{"prop hop past upright", "Destructibles.json", [](J& j) { j["JumpMaxAngle"] = 270; }, "JumpMaxAngle"},
        Rejection{"huge noise texture", "Grass.json", [](J& j) { j["NoiseTextureSize"] = 1000000; },
                  "NoiseTextureSize"},
        Rejection{"no hay per farm hay", "UnloadBuilding.json", [](J& j) { j["HayCountInFarmHay"] = 0; },
                  "HayCountInFarmHay"},
        Rejection{"no coins per pack", "Farm.json", [](J& j) { j["MoneyInPack"] = 0; }, "MoneyInPack"},
        Rejection{"negative goods price", "Goods.json", [](J& j) { j["Goods"].begin().value()["Price"] = -3; },
                  "Price"},
        Rejection{"no saving period", "MapSaver.json", [](J& j) { j["SavingPeriod"] = 0; }, "SavingPeriod"},
        Rejection{"no settings panel", "FeatureFlags.json", [](J& j) { j["SettingsVerstion"] = "None"; },
                  "SettingsVerstion"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

// Breaks two files in different ways, a missing field and a wrong type, and expects both in the
// same error list. A loader that stopped at the first problem would fail here.
TEST_F(ConfigCopy, EveryProblemIsListedInOneLoad) {
    Edit("Hero.json", [](nlohmann::json& j) { j.erase("Friction"); });
    // The number 1 is not accepted in place of true.
    Edit("Taptic.json", [](nlohmann::json& j) { j["IsDefaultEnabled"] = 1; });
    game::RootConfig config;
    engine::RecordErrors errors;
    EXPECT_FALSE(game::RootConfigLoader::TryLoad(_dir, config, errors));
    EXPECT_TRUE(errors.Contains("Friction")) << errors.Joined();
    EXPECT_TRUE(errors.Contains("IsDefaultEnabled")) << errors.Joined();
}
