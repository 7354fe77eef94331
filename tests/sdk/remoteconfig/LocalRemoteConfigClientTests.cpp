/*
 * Drives LocalRemoteConfigClient through its cycle of fetch, activate and read, with a temporary
 * folder, a clock set by hand and a getter replaced by a lambda. A fetch takes values from
 * remote-config.json or an address, activation makes them the served ones, and defaults fill the
 * keys the source lacks. State is kept in the folder, so a second client built over it acts as a
 * restart. Completions and change reports arrive through the main-thread queue, so the tests must
 * pump before they look at a result.
 */
#include "sdk/remoteconfig/LocalRemoteConfigClient.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/engine_type_names.h"

#include "engine/rx/MainThreadDispatcher.h"
#include "tests/sdk/core/SdkFixture.h"

#include <fstream>

namespace sdk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LocalRemoteConfigClientTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        folder = fs::temp_directory_path() / ("remote_client_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; an old state file
        // would make a new client start with values already fetched.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        QuorlaneFixture::TearDown();
    }
    // Builds a client over the fixture's folder with two defaults set. The clock lambda reads the
    // now field through this, so moving now also moves the time of clients that already exist.
    // With no url the client reads the file in the folder.
    std::unique_ptr<LocalRemoteConfigClient> Make(std::string url = {}, LocalRemoteConfigClient::HttpGet get = {}) {
        auto c = std::make_unique<LocalRemoteConfigClient>(
            folder, Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>(), [this] { return now; },
            std::move(url), std::move(get));
        c->SetDefaultsAsync({{"grassHrdMpl", "1"}, {"isMagnet", "true"}});
        return c;
    }
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before a client reads it. An existing file is replaced.
    void WriteSource(const std::string& json) { std::ofstream(folder / "remote-config.json") << json; }
    // Fetches and activates, pumping until both answered; whether activation changed anything.
    bool FetchAndActivate(LocalRemoteConfigClient& c, std::chrono::seconds expiration = 0s) {
        bool fetched = false, activated = false, changed = false;
        // Both callbacks write to locals by reference, so each has to run before this function
        // returns; that is why each call is pumped to its completion. Activation waits for the
        // fetch because it works on what the fetch brought.
        c.FetchAsync(expiration, [&](TaskResult) { fetched = true; });
        EXPECT_FALSE(fetched) << "completions come through the main-thread queue";
        EXPECT_TRUE(pump.PumpUntil([&] { return fetched; }, 10));
        c.ActivateAsync([&](TaskResult, bool ch) {
            activated = true;
            changed = ch;
        });
        EXPECT_TRUE(pump.PumpUntil([&] { return activated; }, 10));
        return changed;
    }

    fs::path folder;
    // A fixed start in whole seconds: a fetch time stored in milliseconds in the state file comes
    // back equal, so tests can compare times exactly.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'800'000'000s);
};

TEST_F(LocalRemoteConfigClientTests, WithoutASourceAFetchFailsAndTheDefaultsServe) {
    auto c = Make();
    EXPECT_FALSE(FetchAndActivate(*c));
    EXPECT_EQ(c->Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_NE(c->Info().LastFetchFailureReason.find("remote-config.json"), std::string::npos);
    // The zero time point means that no fetch has succeeded yet; the failed one does not set it.
    EXPECT_EQ(c->Info().FetchTime, std::chrono::system_clock::time_point{});
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "1");
    EXPECT_EQ(c->GetValue("grassHrdMpl").Source, ValueSource::Default);
}

TEST_F(LocalRemoteConfigClientTests, FileValuesBecomeTextsAndWinOverTheDefaults) {
    WriteSource(R"({"grassHrdMpl": 5, "name": "abc", "filter": {"BlockedEvents": ["a"]}, "on": true})");
    auto c = Make();
    EXPECT_TRUE(FetchAndActivate(*c));
    EXPECT_EQ(c->Info().LastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(c->Info().FetchTime, now);
    const auto all = c->AllValues();
    EXPECT_EQ(all.at("grassHrdMpl").StringValue, "5");
    EXPECT_EQ(all.at("grassHrdMpl").Source, ValueSource::Remote);
    EXPECT_EQ(all.at("name").StringValue, "abc");
    // A JSON string is held without its quotes, while numbers, booleans and objects are held as
    // compact JSON text, here without the blanks after the colons.
    EXPECT_EQ(all.at("filter").StringValue, R"({"BlockedEvents":["a"]})");
    EXPECT_EQ(all.at("on").StringValue, "true");
    EXPECT_EQ(all.at("isMagnet").Source, ValueSource::Default);
    EXPECT_EQ(c->KeysByPrefix("gr"), std::vector<std::string>{"grassHrdMpl"});
}

TEST_F(LocalRemoteConfigClientTests, WithinTheExpirationAFetchAnswersFromWhatItHolds) {
    WriteSource(R"({"grassHrdMpl": 5})");
    auto c = Make();
    FetchAndActivate(*c, 60s);
    const auto first = c->Info().FetchTime;
    WriteSource(R"({"grassHrdMpl": 7})");
    // The expiration is 60 s. At 30 s the held values still count, so the 7 in the file is not
    // read and the fetch time stays. With 31 s more the age is 61 s, and the next fetch reads the
    // file.
    now += 30s;
    EXPECT_FALSE(FetchAndActivate(*c, 60s));
    EXPECT_EQ(c->Info().FetchTime, first);
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "5");
    now += 31s;
    EXPECT_TRUE(FetchAndActivate(*c, 60s));
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "7");
    EXPECT_EQ(c->Info().FetchTime, now);
}

TEST_F(LocalRemoteConfigClientTests, ARestartKeepsTheValuesAndALostSourceKeepsTheOldFetchTime) {
    WriteSource(R"({"grassHrdMpl": 5})");
    // The client lives only for this statement, so what the next one knows must come from the
    // folder.
    FetchAndActivate(*Make());
    const auto fetchedAt = now;
    fs::remove(folder / "remote-config.json");
    now += 3600s;
    auto c = Make();
    // The value is served before any fetch or activation by the new client: the active values were
    // restored when it was made.
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "5");
    EXPECT_EQ(c->Info().FetchTime, fetchedAt);
    FetchAndActivate(*c);
    EXPECT_EQ(c->Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(c->Info().FetchTime, fetchedAt);
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "5");
}

TEST_F(LocalRemoteConfigClientTests, ADamagedStateFileCountsAsNeverFetched) {
    // The three texts fail in different ways: one is not JSON, one has a number as an active
    // value, and one is well formed but has a status of 9.
    for (const char* damaged : {"{not json", R"({"ActiveValues": {"a": 1}, "FetchTimeUtcMs": 5,
                                  "LastFetchStatus": 0, "LastFetchFailureReason": ""})",
                                R"({"ActiveValues": {}, "FetchTimeUtcMs": 5, "LastFetchStatus": 9,
                                  "LastFetchFailureReason": ""})"}) {
        SCOPED_TRACE(damaged);
        std::ofstream(folder / "remote-config-state.json") << damaged;
        auto c = Make();
        EXPECT_EQ(c->Info().FetchTime, std::chrono::system_clock::time_point{});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is damaged"));
        // Without this the warning of one round would satisfy the check of the next.
        log.Clear();
    }
}

TEST_F(LocalRemoteConfigClientTests, AnAddressReplacesTheFile) {
    // The file holds 9 and the address answers 5, so a read of the file would show in the value.
    WriteSource(R"({"grassHrdMpl": 9})");
    std::string body = R"({"grassHrdMpl": 5})";
    std::string fail;
    auto get = [&](const std::string& url, std::string& reason) -> std::optional<std::string> {
        EXPECT_EQ(url, "http://127.0.0.1:1/values");
        if (!fail.empty()) {
            reason = fail;
            return std::nullopt;
        }
        return body;
    };
    auto c = Make("http://127.0.0.1:1/values", get);
    FetchAndActivate(*c);
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "5");
    // Each row gives the body, the getter's failure and a part of the expected reason. The third
    // body is 1048577 blanks, one over the limit; it is not JSON either, so the reason "1 MiB"
    // shows that the size is checked before parsing. The value stays 5 after each failure.
    for (const auto& [answer, failure, reason] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"[1, 2]", "", "not a JSON object"},
                                                                        {"{oops", "", "not JSON"},
                                                                        {std::string((1 << 20) + 1, ' '), "", "1 MiB"},
                                                                        {"", "HTTP 500", "HTTP 500"}}) {
        body = answer;
        fail = failure;
        FetchAndActivate(*c);
        EXPECT_EQ(c->Info().LastFetchStatus, LastFetchStatus::Failure);
        EXPECT_NE(c->Info().LastFetchFailureReason.find(reason), std::string::npos) << c->Info().LastFetchFailureReason;
        EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "5");
    }
}

// Runtime updates: a changed source is fetched and its keys reported on the main thread; an
// unchanged or unreadable one reports nothing.
TEST_F(LocalRemoteConfigClientTests, AChangedSourceIsFetchedAndItsKeysReportedThroughTheQueue) {
    WriteSource(R"({"grassHrdMpl": 2, "gone": "x"})");
    auto c = Make();
    FetchAndActivate(*c);
    std::vector<std::vector<std::string>> reports;
    c->OnConfigUpdated().Add([&](const std::vector<std::string>& keys, const std::optional<std::string>& error) {
        EXPECT_FALSE(error);
        reports.push_back(keys);
    });
    c->CheckForChanges();
    pump.Pump(2);
    EXPECT_TRUE(reports.empty()) << "nothing changed";

    // The clock moves so that the later check of FetchTime can tell this fetch from the first.
    now += 5s;
    WriteSource(R"({"grassHrdMpl": 3, "isMagnet": false})");
    c->CheckForChanges();
    EXPECT_TRUE(reports.empty()) << "reported through the main-thread queue";
    pump.Pump(2);
    ASSERT_EQ(reports.size(), 1u);
    // Against the values fetched before, grassHrdMpl went from 2 to 3, isMagnet is new and gone is
    // missing. The removed key comes after the changed and added ones, and the comparison depends
    // on that order.
    EXPECT_EQ(reports[0], (std::vector<std::string>{"grassHrdMpl", "isMagnet", "gone"}));
    EXPECT_EQ(c->Info().FetchTime, now);
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "2") << "active only after activation";
    bool changed = false;
    c->ActivateAsync([&](TaskResult, bool ch) { changed = ch; });
    pump.Pump(2);
    EXPECT_TRUE(changed);
    EXPECT_EQ(c->GetValue("grassHrdMpl").StringValue, "3");

    fs::remove(folder / "remote-config.json");
    c->CheckForChanges();
    pump.Pump(2);
    EXPECT_EQ(reports.size(), 1u) << "a lost source is no change";
}

TEST_F(LocalRemoteConfigClientTests, WithoutADataFolderNothingIsReadOrKept) {
    auto c = std::make_unique<LocalRemoteConfigClient>(
        fs::path(), Quorlane::ServiceLocator().Resolve<engine::rx::MainThreadDispatcher>(), [this] { return now; });
    c->SetDefaultsAsync({{"isMagnet", "true"}});
    EXPECT_FALSE(FetchAndActivate(*c));
    EXPECT_EQ(c->Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(c->GetValue("isMagnet").StringValue, "true");
    // An empty folder joined with the file name would give a relative path, so a stray write would
    // land in the working directory; this looks there.
    EXPECT_FALSE(fs::exists("remote-config-state.json"));
}

}  // namespace
}  // namespace sdk
