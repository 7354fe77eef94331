// Drives the real mowland binary headless with the scripted keys of FarmEggsRun.jsonl: up onto the
// island mowing, back down onto the unload building's pad (the hay is sold), right across to the
// hayloft, whose hay the farmer takes, on to the henhouse, bought with the first sales, into its
// load zone to feed it, a wait through the tutorial's short first period, then up into its unload
// zone. The eggs end in the saved backpack, and a restart keeps the counts.

#include "tests/app/binary_run.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mowland_test::Sql;

fs::path ScriptPath() {
    return mowland::testing::SourceTree() / "tests" / "app" / "FarmEggsRun.jsonl";
}

// A saved dictionary ({"Keys":[...],"Values":[...]}) as key -> value; values given as {"value":x}
// are unwrapped.
std::map<int, nlohmann::json> Dictionary(const std::string& text) {
    std::map<int, nlohmann::json> out;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("Keys") || !json.contains("Values")) {
        ADD_FAILURE() << "not a saved dictionary: " << text;
        return out;
    }
    for (size_t i = 0; i < json["Keys"].size() && i < json["Values"].size(); ++i)
        out[json["Keys"][i].get<int>()] = json["Values"][i];
    return out;
}

constexpr int kHay = 1, kEgg = 2;  // EGoods
constexpr int kHenhouse = 9;       // EBuilding

class FarmEggsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(mowland_test::MowlandPath())) << mowland_test::MowlandPath();
        ASSERT_TRUE(fs::exists(ScriptPath())) << ScriptPath();
        _dir = fs::temp_directory_path() / ("mowland_eggs_run_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Store() const { return _dir / "data" / "prefs.sqlite3"; }
    int Run(int frames, bool withScript) {
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir",
                                      (_dir / "data").string()};
        if (withScript) args.insert(args.end(), {"--input", ScriptPath().string()});
        return mowland_test::RunMowland(args, _dir / "run.out");
    }
    std::string Value(const std::string& key) {
        return Sql(Store(), "SELECT CAST(value AS TEXT) FROM prefs WHERE key = '" + key + "'").value_or("");
    }

    fs::path _dir;
};

TEST_F(FarmEggsRunTest, TheFarmerFeedsTheBoughtHenhouseAndItsEggsStayInTheSavedBackpackAfterARestart) {
    // A first start saves a profile; it becomes a player's who reached the third island, so the
    // hayloft and the henhouse are open.
    ASSERT_EQ(Run(60, false), 0);
    Sql(Store(), "UPDATE prefs SET value = 3 WHERE key = 'GameProfile_MaxLevelReached'");

    ASSERT_EQ(Run(2200, true), 0);
    const std::string backpack = Value("GameProfile_FarmerBackpackContent");
    auto goods = Dictionary(backpack);
    ASSERT_TRUE(goods.count(kEgg)) << backpack;
    EXPECT_GE(goods[kEgg].get<int>(), 1) << backpack;
    // All the hay went into the henhouse.
    EXPECT_EQ(goods[kHay].get<int>(), 0) << backpack;
    auto buildings = Dictionary(Value("GameProfile_Buildings"));
    ASSERT_TRUE(buildings.count(kHenhouse));
    EXPECT_TRUE(buildings[kHenhouse]["IsBought"]["value"].get<bool>());
    EXPECT_GE(buildings[kHenhouse]["CrudeAmount"]["value"].get<int>(), 1);

    // The next start restores the backpack and saves it again with the same counts.
    ASSERT_EQ(Run(120, false), 0);
    EXPECT_EQ(Value("GameProfile_FarmerBackpackContent"), backpack);
}

}  // namespace
