// Drives the real mowland binary headless with the scripted stick of HeroMowingRun.jsonl (drag up
// onto the island, then right, down, left and up again) and reads what the run saved: the hero
// moved, its saws cleared texels of the grass mask, and the hay that jumped out was counted.

#include "tests/app/binary_run.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path ScriptPath() {
    return mowland::testing::SourceTree() / "tests" / "app" / "HeroMowingRun.jsonl";
}

// Every row of the store, key to value text.
std::map<std::string, std::string> ReadStore(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << (db ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            rows[key ? key : ""] = value ? value : "";
        }
    } else {
        ADD_FAILURE() << "no prefs table in " << file << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Set bits of a Base64 text: each mask byte holds eight texels, a set bit standing grass.
int StandingTexels(const std::string& base64) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int bits = 0;
    for (char c : base64) {
        if (c == '=') break;
        const auto v = alphabet.find(c);
        if (v != std::string::npos) bits += __builtin_popcount(static_cast<unsigned>(v));
    }
    return bits;
}

// The per-type counts of "GameProfile_SpawnedHays" ({"Keys":[...],"Values":[...]}), summed.
int SpawnedHaysTotal(const std::string& json) {
    const auto values = json.find("\"Values\":[");
    if (values == std::string::npos) return -1;
    int total = 0;
    const char* p = json.c_str() + values + 10;
    while (*p && *p != ']') {
        char* end = nullptr;
        total += static_cast<int>(std::strtol(p, &end, 10));
        if (end == p) return -1;
        p = *end == ',' ? end + 1 : end;
    }
    return total;
}

std::string ReadText(const fs::path& file) {
    std::string text;
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

class HeroMowingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(mowland_test::MowlandPath()))
            << "build the mowland target first: " << mowland_test::MowlandPath();
        ASSERT_TRUE(fs::exists(ScriptPath())) << ScriptPath();
        _dir = fs::temp_directory_path() / ("mowland_hero_run_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // A headless run of 800 frames into its own data folder; the exit code.
    int Run(const std::string& name, bool withScript) { return Run(name, withScript ? ScriptPath() : fs::path()); }
    int Run(const std::string& name, const fs::path& script) {
        const fs::path data = _dir / name;
        std::vector<std::string> args{"--headless", "--frames", "800", "--data-dir", data.string()};
        if (!script.empty()) args.insert(args.end(), {"--input", script.string()});
        return mowland_test::RunMowland(args, _dir / (name + ".out"));
    }

    std::map<std::string, std::string> Store(const std::string& name) {
        return ReadStore(_dir / name / "prefs.sqlite3");
    }

    // Standing texels per saved chunk key.
    static std::map<std::string, int> Chunks(const std::map<std::string, std::string>& store) {
        std::map<std::string, int> chunks;
        for (const auto& [key, value] : store)
            if (key.rfind("GrassChunk_", 0) == 0) chunks[key] = StandingTexels(value);
        return chunks;
    }

    fs::path _dir;
};

TEST_F(HeroMowingRunTest, HoldingTheStickMowsAPathAndTheHayIsCounted) {
    ASSERT_EQ(Run("idle", false), 0);
    ASSERT_EQ(Run("mowed", true), 0);
    const auto idle = Store("idle");
    const auto mowed = Store("mowed");

    // Standing still cuts nothing and makes no hay.
    ASSERT_TRUE(idle.count("GameProfile_SpawnedHays"));
    EXPECT_EQ(SpawnedHaysTotal(idle.at("GameProfile_SpawnedHays")), 0);

    // The same chunks are saved, under "GrassChunk_" + "_x_y"; the scripted run has fewer standing
    // texels: the saws cut a path several metres long.
    const auto before = Chunks(idle);
    const auto after = Chunks(mowed);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(before.count("GrassChunk__0_0")) << "chunk keys carry two underscores after the word";
    int cleared = 0;
    for (const auto& [key, standing] : before) {
        ASSERT_TRUE(after.count(key)) << key;
        EXPECT_LE(after.at(key), standing) << key;
        cleared += standing - after.at(key);
    }
    EXPECT_GT(cleared, 300);

    // Hay jumped out of the cut grass and was counted.
    ASSERT_TRUE(mowed.count("GameProfile_SpawnedHays"));
    EXPECT_GE(SpawnedHaysTotal(mowed.at("GameProfile_SpawnedHays")), 10);
}

// The loading veil is up from the main scene's first frame (96) until the island is ready (about
// 117: the local remote configuration answers at once) and takes every press: a stick held only
// under it moves nobody and cuts nothing.
TEST_F(HeroMowingRunTest, AStickHeldUnderTheLoadingVeilMovesNothing) {
    const fs::path script = _dir / "under_veil.jsonl";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(
            "{\"frame\": 98, \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
            "{\"frame\": 100, \"pointer\": \"move\", \"x\": 270, \"y\": 500}\n"
            "{\"frame\": 110, \"pointer\": \"up\", \"x\": 270, \"y\": 500}\n"
            "{\"frame\": 110, \"key\": \"Up\", \"down\": true}\n"
            "{\"frame\": 113, \"key\": \"Up\", \"down\": false}\n",
            f);
        std::fclose(f);
    }
    ASSERT_EQ(Run("idle", false), 0);
    ASSERT_EQ(Run("veiled", script), 0);
    const auto idle = Store("idle");
    const auto veiled = Store("veiled");
    EXPECT_EQ(Chunks(veiled), Chunks(idle));
    ASSERT_TRUE(veiled.count("GameProfile_SpawnedHays"));
    EXPECT_EQ(SpawnedHaysTotal(veiled.at("GameProfile_SpawnedHays")), 0);
    EXPECT_EQ(veiled, idle) << "the run saves exactly what an idle one does";
}

// A maintainer's remote value reaches the running game: five times harder grass on island 1
// cuts fewer texels on the same drive, and the next start without the file serves the values kept
// from the last fetch (Cached).
TEST_F(HeroMowingRunTest, HarderGrassFromRemoteConfigJsonCutsLessAndIsKeptForTheNextStart) {
    ASSERT_EQ(Run("idle", false), 0);
    ASSERT_EQ(Run("mowed", true), 0);
    fs::create_directories(_dir / "hard");
    {
        std::FILE* f = std::fopen((_dir / "hard" / "remote-config.json").c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs("{\"grassHrdMpl\": 5}", f);
        std::fclose(f);
    }
    ASSERT_EQ(Run("hard", true), 0);
    const auto idle = Chunks(Store("idle"));
    const auto mowed = Chunks(Store("mowed"));
    const auto hard = Chunks(Store("hard"));
    int clearedNormal = 0, clearedHard = 0;
    for (const auto& [key, standing] : idle) {
        clearedNormal += standing - mowed.at(key);
        clearedHard += standing - hard.at(key);
    }
    EXPECT_GT(clearedHard, 0);
    EXPECT_LT(clearedHard, clearedNormal);
    const std::string log = ReadText(_dir / "hard.out");
    EXPECT_NE(log.find("Current values for Remotes status:"), std::string::npos);
    EXPECT_NE(log.find("DataReceivedHandler: with status: Received"), std::string::npos);

    fs::remove(_dir / "hard" / "remote-config.json");
    ASSERT_EQ(Run("hard", false), 0);
    const std::string again = ReadText(_dir / "hard.out");
    EXPECT_NE(again.find("Current values for Cached status:"), std::string::npos);
    EXPECT_NE(again.find("grassHrdMpl: 5"), std::string::npos);
}

}  // namespace
