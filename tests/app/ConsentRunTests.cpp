// The privacy window and the consent form on a fresh data folder, driven headless through
// --consent: the default answers for the absent player, a rejection stores no purposes, and
// asking leaves a headless run on the splash. What the store holds afterwards is read back.

#include "sdk/services/consent/ConsentChoice.h"
#include "tests/app/binary_run.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test starts the mowland binary for 600 frames and judges the run by what it leaves behind:
// the exit code, the sqlite store and the captured output. Run gives a run name its own data
// folder and output file, and Store and Log find them again by that name, so they are called after
// Run. Running a name twice is therefore a restart on saved data. A store that cannot be opened or
// queried reads as an empty map, which the tests then see as missing keys.
std::map<std::string, std::string> ReadStore(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Read-only mode makes a missing file an error instead of creating an empty database in its
    // place.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM prefs", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                // A NULL column comes back as a null pointer, which std::string must not be given,
                // so it is stored as empty text.
                rows[key ? key : ""] = value ? value : "";
            }
        }
        // Finalizing comes before closing, because sqlite refuses to close a connection that still
        // has a live statement; a null statement is harmless here.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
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

bool ReachedTheIsland(const std::map<std::string, std::string>& store) {
    // Searching backwards from position 0 can match at the start of the key alone, so this is a
    // prefix test.
    for (const auto& [key, value] : store)
        if (key.rfind("GrassChunk_", 0) == 0) return true;
    return false;
}

class ConsentRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(mowland_test::MowlandPath())) << mowland_test::MowlandPath();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        _dir = fs::temp_directory_path() / ("mowland_consent_run_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    int Run(const std::string& name, std::vector<std::string> extra = {}) {
        // The caller's extra arguments go after these common ones.
        std::vector<std::string> args{"--headless", "--frames", "600", "--data-dir", (_dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return mowland_test::RunMowland(args, _dir / (name + ".out"));
    }
    std::map<std::string, std::string> Store(const std::string& name) {
        return ReadStore(_dir / name / "prefs.sqlite3");
    }
    std::string Log(const std::string& name) { return ReadText(_dir / (name + ".out")); }

    fs::path _dir;
};

TEST_F(ConsentRunTest, AHeadlessRunAcceptsForTheAbsentPlayerAndTheNextStartAsksNothing) {
    ASSERT_EQ(Run("fresh"), 0);
    auto store = Store("fresh");
    EXPECT_TRUE(ReachedTheIsland(store));
    EXPECT_EQ(store["QuorlaneGDPR"], "1");
    EXPECT_EQ(store["QuorlaneTcfGDPR"], "1");
    EXPECT_EQ(store["Quorlane.Cmp.FormNum"], "2");
    EXPECT_EQ(store["IABTCF_gdprApplies"], "1");
    EXPECT_EQ(store["IABTCF_AddtlConsent"], "");
    const auto choice = sdk::DecodeChoice(store["IABTCF_TCString"]);
    ASSERT_TRUE(choice) << store["IABTCF_TCString"];
    EXPECT_EQ(*choice, sdk::ConsentChoice::All());
    EXPECT_NE(Log("fresh").find("Request GDPR"), std::string::npos);
    EXPECT_NE(Log("fresh").find("CMP form closed."), std::string::npos);

    // Same name, same data folder: this start finds the answers saved by the first one.
    ASSERT_EQ(Run("fresh"), 0);
    store = Store("fresh");
    EXPECT_EQ(Log("fresh").find("Request GDPR"), std::string::npos) << "the window does not show again";
    EXPECT_EQ(Log("fresh").find("CMP form closed."), std::string::npos) << "nor the form";
    EXPECT_EQ(store["Quorlane.Cmp.FormNum"], "2");
}

TEST_F(ConsentRunTest, ARejectionStoresAStringWithNoPurposes) {
    ASSERT_EQ(Run("reject", {"--consent", "reject"}), 0);
    auto store = Store("reject");
    EXPECT_TRUE(ReachedTheIsland(store));
    EXPECT_EQ(store["QuorlaneGDPR"], "1");
    const auto choice = sdk::DecodeChoice(store["IABTCF_TCString"]);
    ASSERT_TRUE(choice) << store["IABTCF_TCString"];
    EXPECT_EQ(*choice, sdk::ConsentChoice::None());
}

TEST_F(ConsentRunTest, AskingWithNobodyToAnswerStaysOnTheSplashAndQuitsCleanly) {
    ASSERT_EQ(Run("ask", {"--consent", "ask"}), 0);
    auto store = Store("ask");
    EXPECT_FALSE(ReachedTheIsland(store));
    // Counting tells an absent key from an empty value, which the map's index operator cannot do,
    // since it inserts what it does not find.
    EXPECT_EQ(store.count("QuorlaneGDPR"), 0u);
    EXPECT_EQ(store.count("IABTCF_TCString"), 0u);
    EXPECT_NE(Log("ask").find("Request GDPR"), std::string::npos);
}

}  // namespace
