// Drives the real mowland binary headless with the scripted keys of mow_and_sell.jsonl (up onto the
// island, mowing, then back over the bridge onto the unload building's pad) and reads the saved
// store: the run earns exactly the coins of the hay it mows, and a restart keeps them.

#include "tests/app/binary_run.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path ScriptPath() {
    return mowland::testing::SourceTree() / "tests" / "farm" / "scripts" / "mow_and_sell.jsonl";
}

// Every row of the store as "key|type|value", in key order.
std::vector<std::string> DumpRows(const fs::path& file) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, CAST(value AS TEXT) FROM prefs ORDER BY key", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < 3; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row += (i ? "|" : "") + std::string(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// One value of the store as text, or nothing when the key is missing.
std::optional<std::string> ReadValue(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<std::string> value;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            value = text ? text : "";
        }
    } else {
        ADD_FAILURE() << "no prefs table in " << file << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

class FarmSellRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(mowland_test::MowlandPath()))
            << "build the mowland target first: " << mowland_test::MowlandPath();
        ASSERT_TRUE(fs::exists(ScriptPath())) << ScriptPath();
        _dir = fs::temp_directory_path() / ("mowland_farm_run_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // A headless run of `frames` frames in the data folder `name`; the exit code.
    int Run(const std::string& name, int frames, bool withScript) {
        const fs::path data = _dir / name;
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--data-dir", data.string()};
        if (withScript) args.insert(args.end(), {"--input", ScriptPath().string()});
        return mowland_test::RunMowland(args, _dir / (name + ".out"));
    }

    // The saved soft currency of a run's folder; -1 when it was not saved.
    long long Coins(const std::string& name) {
        auto value = ReadValue(_dir / name / "prefs.sqlite3", "GameProfile_SoftCurrency");
        return value ? std::atoll(value->c_str()) : -1;
    }

    fs::path _dir;
};

TEST_F(FarmSellRunTest, MowingAndDrivingIntoTheUnloadZoneEarnsCoinsThatSurviveARestart) {
    ASSERT_EQ(Run("fresh", 200, false), 0);
    const long long start = Coins("fresh");
    ASSERT_GE(start, 0) << "a fresh run saves its profile";
    EXPECT_EQ(start, 0);

    // The keys go down once the loading veil has lifted (frame 246); the run is deterministic: it
    // sells everything it mowed on the first island.
    ASSERT_EQ(Run("sold", 1230, true), 0);
    const long long earned = Coins("sold");
    EXPECT_EQ(earned - start, 17);

    // The next start loads the profile and saves it again: the coins are still there.
    ASSERT_EQ(Run("sold", 200, false), 0);
    EXPECT_EQ(Coins("sold"), earned);
}

// A run depends only on its input, seed and data: where its data folder lies (which moves what
// the heap hands out) changes nothing that is saved.
TEST_F(FarmSellRunTest, TheSameScriptGivesTheSameSaveWhateverTheDataFoldersPath) {
    ASSERT_EQ(Run("a", 1230, true), 0);
    ASSERT_EQ(Run("a_data_folder_with_a_much_longer_name", 1230, true), 0);
    const auto shortRows = DumpRows(_dir / "a" / "prefs.sqlite3");
    ASSERT_FALSE(shortRows.empty());
    EXPECT_EQ(shortRows, DumpRows(_dir / "a_data_folder_with_a_much_longer_name" / "prefs.sqlite3"));
}

}  // namespace
