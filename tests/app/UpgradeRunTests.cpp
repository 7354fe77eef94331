// Drives the real mowland binary headless with the scripted keys and press of UpgradeBuyRun.jsonl:
// from a saved driver's profile with 500 coins, down the bridge and left into the upgrade
// building's zone, then a press on the first saw row's buy button where the 540 x 960 layout puts
// it. The saved profile has the level raised and its price paid.

#include "tests/app/binary_run.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using mowland_test::Sql;

fs::path ScriptPath() {
    return mowland::testing::SourceTree() / "tests" / "app" / "UpgradeBuyRun.jsonl";
}

class UpgradeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(mowland_test::MowlandPath())) << mowland_test::MowlandPath();
        ASSERT_TRUE(fs::exists(ScriptPath())) << ScriptPath();
        _dir = fs::temp_directory_path() / ("mowland_upgrade_run_" + std::to_string(getpid()));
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

    fs::path _dir;
};

TEST_F(UpgradeRunTest, ADriverWithEnoughCoinsBuysTheFirstSawUpgradeInTheUpgradeZone) {
    // A first start saves a profile; it becomes a driver's with 500 coins.
    ASSERT_EQ(Run(60, false), 0);
    Sql(Store(), "UPDATE prefs SET value = '500' WHERE key = 'GameProfile_SoftCurrency'");
    Sql(Store(), "UPDATE prefs SET value = 2 WHERE key IN ('GameProfile_ActiveAvatar', 'GameProfile_StartAvatar')");
    const auto before = Sql(Store(), "SELECT value FROM prefs WHERE key = 'GameProfile_Upgrades'");
    ASSERT_TRUE(before.has_value());
    ASSERT_NE(before->find("\"Values\":[{\"value\":0},"), std::string::npos) << *before;

    ASSERT_EQ(Run(600, true), 0);
    // SawCount is the first stored upgrade; its level 1 costs 60.
    const auto after = Sql(Store(), "SELECT value FROM prefs WHERE key = 'GameProfile_Upgrades'");
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->find("\"Values\":[{\"value\":1},{\"value\":0},"), std::string::npos) << *after;
    EXPECT_EQ(Sql(Store(), "SELECT CAST(value AS TEXT) FROM prefs WHERE key = 'GameProfile_SoftCurrency'"), "440");
}

}  // namespace
