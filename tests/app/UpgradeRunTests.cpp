// Drives the real mowland binary headless with the scripted keys and press of UpgradeBuyRun.jsonl:
// from a saved driver's profile with 500 coins, down the bridge and left into the upgrade
// building's zone, then a press on the first saw row's buy button where the 540 x 960 layout puts
// it. The saved profile has the level raised and its price paid.

#include "tests/app/binary_run.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path ScriptPath() {
    return mowland::testing::SourceTree() / "tests" / "app" / "UpgradeBuyRun.jsonl";
}

// Runs one statement on the store; the first column of its first row as text, if any.
std::optional<std::string> Sql(const fs::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file;
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        const int step = sqlite3_step(s);
        if (step == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out = text ? text : "";
        } else if (step != SQLITE_DONE) {
            ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
        }
    } else {
        ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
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
