#include "core/config/RootConfigLoader.h"
#include "core/config/config_fields.h"

#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"
#include "engine/tween/Ease.h"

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

fs::path ConfigDir() {
    const char* root = std::getenv("MOWLAND_ASSETS");
    return fs::path(root ? root : "assets") / "config";
}

nlohmann::json ReadJson(const fs::path& file) {
    nlohmann::json json;
    std::string error;
    EXPECT_TRUE(engine::LoadJsonFile(file, json, error)) << error;
    return json;
}

void WriteJson(const fs::path& file, const nlohmann::json& json) {
    std::ofstream(file) << json.dump(2);
}

// A copy of the shipped data in a scratch folder, for tests that break one file.
class ConfigCopy : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("mowland_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        for (const auto& name : game::RootConfigLoader::FileNames()) {
            fs::create_directories((_dir / name).parent_path());
            fs::copy_file(ConfigDir() / name, _dir / name);
        }
    }
    void TearDown() override { fs::remove_all(_dir); }

    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json json = ReadJson(_dir / file);
        edit(json);
        WriteJson(_dir / file, json);
    }

    // Loading fails, and one error line names both the file and the field.
    void ExpectRejected(const std::string& file, const std::string& field) {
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
        config = game::LoadRootConfig(ConfigDir());
    } catch (const game::ConfigLoadError& e) {
        FAIL() << e.what();
    }
    const auto& names = game::RootConfigLoader::FileNames();
    const std::set<std::string> known(names.begin(), names.end());
    // A file the loader does not know is a misnamed or stale record (generation/ holds the
    // generator's own data besides its settings).
    for (const auto& entry : fs::directory_iterator(ConfigDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        EXPECT_TRUE(known.count(entry.path().filename().string())) << "stray data file " << entry.path();
    }
    EXPECT_EQ(known.size(), names.size());

    // Everything else under the folder (the generator's own data) is at least well-formed JSON.
    engine::Assets assets(ConfigDir().parent_path());
    engine::RecordErrors errors;
    EXPECT_GE(assets.ParseEveryFile(errors, "config"), static_cast<int>(names.size()));
    EXPECT_TRUE(errors.Empty()) << errors.Joined();
}

TEST(ConfigData, ShippedValuesHoldTheGamesAssumptions) {
    auto c = game::LoadRootConfig(ConfigDir());
    ASSERT_EQ(c->Scenes->Islands.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c->Scenes->Islands[i], "Island" + std::to_string(i + 1));
    EXPECT_EQ(c->Scenes->Splash, "Splash");
    // Stars come in order.
    EXPECT_LT(c->Gameplay->FirstRewardRate, c->Gameplay->SecondRewardRate);
    EXPECT_LT(c->Gameplay->SecondRewardRate, c->Gameplay->ThirdRewardRate);
    EXPECT_LT(c->Gameplay->ThirdRewardRate, 1.0f);
    // Prices rise level by level, and the driver's tools fill whole cycles.
    for (const auto& [type, upgrade] : c->Upgrades->Upgrades) {
        for (size_t i = 2; i < upgrade.Levels.size(); ++i)
            EXPECT_GT(upgrade.Levels[i].Price, upgrade.Levels[i - 1].Price) << engine::EnumName(type) << " level " << i;
        if (upgrade.LevelsInCycle > 0) {
            EXPECT_EQ((upgrade.Levels.size() - 1) % upgrade.LevelsInCycle, 0u) << engine::EnumName(type);
        }
    }
    // Every boost and grass type has its data.
    for (auto boost :
         {game::EBoost::GatherArea, game::EBoost::BladeSize, game::EBoost::EndlessTrunk, game::EBoost::MaxDamage})
        EXPECT_NO_THROW(c->Boosts->GetBoostData(boost));
    for (const auto& entry : engine::EnumNames<game::EGrass>::Entries)
        if (entry.value != game::EGrass::None) {
            EXPECT_TRUE(c->GrassTypes->Types.count(entry.value)) << entry.name;
        }
    EXPECT_GT(c->Hay->JumpTime, 0.0f);
}

TEST_F(ConfigCopy, CopyLoadsBeforeAnyEdit) {
    game::RootConfig config;
    engine::RecordErrors errors;
    EXPECT_TRUE(game::RootConfigLoader::TryLoad(_dir, config, errors)) << errors.Joined();
}

TEST_F(ConfigCopy, MissingFieldIsRejected) {
    Edit("Hero.json", [](nlohmann::json& j) { j.erase("Acceleration"); });
    ExpectRejected("Hero.json", "Acceleration");
}

TEST_F(ConfigCopy, WrongTypeIsRejected) {
    Edit("Hay.json", [](nlohmann::json& j) { j["JumpTime"] = "fast"; });
    ExpectRejected("Hay.json", "JumpTime");
}

TEST_F(ConfigCopy, IntegerFieldRefusesAFraction) {
    Edit("Hero.json", [](nlohmann::json& j) { j["MowerBackpackCapacity"] = 12.5; });
    ExpectRejected("Hero.json", "MowerBackpackCapacity");
}

TEST_F(ConfigCopy, UnknownFieldIsRejected) {
    Edit("Trolley.json", [](nlohmann::json& j) { j["Pirce"] = 10; });
    ExpectRejected("Trolley.json", "Pirce");
}

TEST_F(ConfigCopy, NestedFieldIsNamedWithItsPath) {
    Edit("Upgrades.json", [](nlohmann::json& j) { j["Upgrades"]["SawCount"]["Levels"][2].erase("Price"); });
    ExpectRejected("Upgrades.json", "Upgrades.SawCount.Levels[2].Price");
}

TEST_F(ConfigCopy, UnknownEnumNameIsRejected) {
    Edit("Gameplay.json", [](nlohmann::json& j) { j["UnlockBuildingByLevel"]["Castle"] = 3; });
    ExpectRejected("Gameplay.json", "UnlockBuildingByLevel.Castle");
}

TEST_F(ConfigCopy, EmptyIslandListIsRejected) {
    Edit("Scenes.json", [](nlohmann::json& j) { j["Islands"] = nlohmann::json::array(); });
    ExpectRejected("Scenes.json", "Islands");
}

TEST_F(ConfigCopy, RepeatedSceneNameIsRejected) {
    Edit("Scenes.json", [](nlohmann::json& j) { j["Islands"][3] = "Island1"; });
    ExpectRejected("Scenes.json", "Islands[3]");
}

TEST_F(ConfigCopy, UnknownEasingIsRejected) {
    Edit("Hay.json", [](nlohmann::json& j) { j["ScaleTweenToEase"] = "Wobbly"; });
    ExpectRejected("Hay.json", "ScaleTweenToEase");
}

// Data may name every ease of the tween layer, and each one reaches the record as written.
TEST_F(ConfigCopy, EveryEaseOfTheTweenLayerLoads) {
    for (const auto& [name, ease] : engine::tween::EaseTable()) {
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
        EXPECT_TRUE(game::IsKnownEase(n)) << n;
        std::string lower = n;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_FALSE(game::IsKnownEase(lower)) << lower;
        EXPECT_FALSE(game::IsKnownEase(n + " ")) << n;
        EXPECT_FALSE(game::IsKnownEase("Ease" + n)) << n;
    }
    for (const char* other : {"", "Wobbly", "Unset", "Flash", "InFlash", "OutFlash", "InOutFlash", "INTERNAL_Zero"})
        EXPECT_FALSE(game::IsKnownEase(other)) << other;
}

TEST_F(ConfigCopy, MissingUpgradeIsRejected) {
    Edit("Upgrades.json", [](nlohmann::json& j) { j["Upgrades"].erase("HayloftCapacity"); });
    ExpectRejected("Upgrades.json", "HayloftCapacity");
}

TEST_F(ConfigCopy, MissingBoosterIsRejected) {
    Edit("Boosts.json", [](nlohmann::json& j) { j["Boosters"].erase(3); });
    ExpectRejected("Boosts.json", "MaxDamage");
}

TEST_F(ConfigCopy, DefaultSkinMustHaveItsRecord) {
    Edit("Skins.json", [](nlohmann::json& j) { j["SkinConfigs"].erase("Default"); });
    ExpectRejected("Skins.json", "Default");
}

TEST_F(ConfigCopy, SecondStarRewardCoversEveryIsland) {
    Edit("SecondStarReward.json", [](nlohmann::json& j) { j["Coins"] = {0, 10, 20}; });
    ExpectRejected("SecondStarReward.json", "Coins");
}

TEST_F(ConfigCopy, MissingFileIsRejected) {
    fs::remove(_dir / "Links.json");
    ExpectRejected("Links.json", "");
}

TEST_F(ConfigCopy, BrokenJsonIsRejected) {
    std::ofstream(_dir / "Ui.json") << "{ \"BonusForUpgradeShowDelay\": 45,";
    ExpectRejected("Ui.json", "");
}

TEST_F(ConfigCopy, EveryProblemIsListedInOneLoad) {
    Edit("Hero.json", [](nlohmann::json& j) { j.erase("Friction"); });
    Edit("Taptic.json", [](nlohmann::json& j) { j["IsDefaultEnabled"] = 1; });
    game::RootConfig config;
    engine::RecordErrors errors;
    EXPECT_FALSE(game::RootConfigLoader::TryLoad(_dir, config, errors));
    EXPECT_TRUE(errors.Contains("Friction")) << errors.Joined();
    EXPECT_TRUE(errors.Contains("IsDefaultEnabled")) << errors.Joined();
}
