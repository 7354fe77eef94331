// The user feature service: ids and their change test, background and foreground, conversions,
// and "application_start" with the device profile from a start-up of the real SDK.

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/core/app/AppState.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include "engine/platform/DeviceProfile.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <thread>

namespace sdk {
namespace {

using testing::InstallRecordingFamilies;
using testing::InstallRecordingProvider;
using testing::RecordingAnalyticsService;

class UserAnalyticsTest : public testing::QuorlaneFixture {
protected:
    // Not part of SetUp, because the application_start tests configure the module themselves and
    // run a full Quorlane::Initialize() instead. Here the installers are processed by hand,
    // without a start-up, and the service is resolved last, once the recorders are in place.
    void Start() {
        AnalyticsModuleConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
        provider = InstallRecordingProvider("VantricAnalytics");
        families = InstallRecordingFamilies(provider);
        service = Quorlane::ServiceLocator().Resolve<UserAnalyticsService>();
    }
    // AppState is reached through static calls, so a background flag left set by one test would
    // carry over into the next one in the same process.
    void TearDown() override {
        AppState::SetBackground(false);
        QuorlaneFixture::TearDown();
    }
    // The families are built on this recorder, so id, lifecycle and conversion reports land in one
    // list, in the order they were sent.
    std::shared_ptr<RecordingAnalyticsService> provider;
    testing::RecordingFamilies families;
    std::shared_ptr<UserAnalyticsService> service;
};

TEST_F(UserAnalyticsTest, TheSameFirebaseIdTwiceRaisesOneChangeAndOneReport) {
    Start();
    auto info = Quorlane::ServiceLocator().Resolve<UserInfo>();
    ASSERT_NE(info, nullptr);
    int changes = 0;
    // Added before the first SetFirebaseID, so the count covers both calls: the first raises the
    // event, the second finds the same value and raises nothing.
    info->FirebaseIDChanged().Add([&](const std::string&) { ++changes; });
    info->SetFirebaseID("fb-1");
    info->SetFirebaseID("fb-1");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(info->FirebaseID(), "fb-1");
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"firebase_id"}));
    info->SetAppsFlyerID("af-1");
    // Names() is cumulative: firebase_id stays in front, and a second report from the repeated
    // call above would show up as an extra entry.
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"firebase_id", "appsflyer_id"}));
}

TEST_F(UserAnalyticsTest, AnIdIsNewThenUnchangedThenChanged) {
    Start();
    auto& ids = *families.userIds;
    // Check compares with the last value it was given under that name and then remembers the new
    // one: id-a is New, id-a again is NoChanges, id-b is Changed, and the last call is measured
    // against id-b, not id-a.
    EXPECT_EQ(ids.Check("id-a", "UserId"), DataStatus::New);
    EXPECT_EQ(ids.Check("id-a", "UserId"), DataStatus::NoChanges);
    EXPECT_EQ(ids.Check("id-b", "UserId"), DataStatus::Changed);
    EXPECT_EQ(ids.Check("id-b", "UserId"), DataStatus::NoChanges);
    // What Check remembers is kept in the prefs, under a key that ends in the id's name.
    EXPECT_TRUE(prefs.HasKey("Quorlane.Analytics.Recording.UserId"));
    // The id and its name stay the same, so without a change of prefix the next call would give
    // NoChanges.
    ids.prefix = "Other";
    EXPECT_EQ(ids.Check("id-b", "UserId"), DataStatus::New) << "each prefix keeps its own hash";
}

TEST_F(UserAnalyticsTest, TenSecondsInTheBackgroundGiveTimeInBgTen) {
    Start();
    AppState::SetBackground(true);
    // Both numbers are exact in binary floating point, which suits the exact comparison with 10.0f
    // below; a value such as 0.1 is not. The clock is the pump's fake one, so the test does not
    // wait ten real seconds.
    pump.PumpSeconds(10.0, 0.5);
    AppState::SetBackground(false);
    const auto* fg = provider->Find("app_fg");
    ASSERT_NE(fg, nullptr);
    EXPECT_EQ(*fg->properties.Find("time_in_bg"), JsonValue(10.0f));
}

TEST_F(UserAnalyticsTest, AForegroundWithoutABackgroundSendsNothing) {
    Start();
    // No background came first, so there is no span to measure and the call must leave the list
    // empty.
    families.user->SendAppForeground();
    EXPECT_EQ(provider->Find("app_fg"), nullptr);
    families.user->SendAppBackground();
    families.user->SendAppForeground();
    // The foreground call above used up the background, so this one is dropped just like the one
    // at the start. The background call itself adds no event to the list.
    families.user->SendAppForeground();
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"app_fg"})) << "one background, one foreground report";
}

// Deliver raises the event within the call, so a test can look at the recorder right afterwards.
// ServiceName supplies the value expected back under "_service".
class FakeConversionSource final : public IConversionSource {
public:
    Event<IConversionSource&, const JsonObject&>& OnConversionDataReceived() override { return received; }
    std::string_view ServiceName() const override { return "AppsFlyer"; }
    void Deliver(const JsonObject& data) { received.Invoke(*this, data); }
    Event<IConversionSource&, const JsonObject&> received;
};

TEST_F(UserAnalyticsTest, ConversionDataKeepsTheServiceTag) {
    Start();
    auto source = std::make_shared<FakeConversionSource>();
    service->RegisterConversionSource(source);
    // The same source again: if the second registration also subscribed, one Deliver would produce
    // two conversion_info events.
    service->RegisterConversionSource(source);
    // The payload brings its own "_service", which clashes with the tag the service adds. The
    // system value wins, the rejected one is named in the error log, and media_source passes
    // through unchanged.
    source->Deliver(JsonObject{{"media_source", "ads"}, {"_service", "Spoofed"}});
    ASSERT_EQ(provider->Names(), (std::vector<std::string>{"conversion_info"})) << "registered once";
    EXPECT_EQ(*provider->sent[0].properties.Find("_service"), JsonValue("AppsFlyer"));
    EXPECT_EQ(*provider->sent[0].properties.Find("media_source"), JsonValue("ads"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "VantricAnalyticsConversion data parameter '_service' conflicts with a system parameter. "
                             "Decision: keep system value 'AppsFlyer'. Rejected conversion data source value "
                             "'Spoofed'."));
}

// A device whose CPU has no name source.
class ScriptedNativeData final : public IUserNativeData {
public:
    // The data goes to the proxy within the call, and SendCompleted comes last to mark the set as
    // finished.
    void GetAllData(IUserDataProxy& proxy) override {
        order.push_back("device");
        proxy.SetDeviceInfo("Acme", "Acme Inc", 30, true, false);
        order.push_back("cpu");
        // The empty second argument is the missing name source; the CPU name itself is still given
        // and must still be sent.
        proxy.SetCpuInfo("Acme Core", "", "AcmeVendor", 3000, 800);
        order.push_back("memory");
        // The last value, 4096, is the one expected as ram_free, and not the 1 that GetRamFreeSize
        // returns.
        proxy.SetMemoryInfo(10, 20, 0, 0, 4096);
        order.push_back("misc");
        proxy.SetMiscellaneous("Carrier", "Europe/Berlin", true);
        proxy.SendCompleted();
    }
    std::uint64_t GetRamFreeSize() override { return 1; }
    bool IsHeadphonesConnected() override { return true; }
    std::vector<std::string> order;
};

TEST_F(UserAnalyticsTest, AnEmptyCpuNameSourceSendsNoCpuInfo) {
    auto native = std::make_shared<ScriptedNativeData>();
    // Works on the scripted source alone: Start is not called, so no recording provider takes
    // part.
    UserAnalyticsInfo info(native);
    bool ready = false;
    info.GetUserInfo([&] { ready = true; });
    // No frame is pumped, so this also requires the callback to have run before GetUserInfo
    // returned.
    ASSERT_TRUE(ready);
    const JsonObject data = UserAnalyticsService::BuildUserData(info);
    // An empty source drops the key altogether instead of sending an empty string.
    EXPECT_FALSE(data.Contains("cpu_info"));
    EXPECT_EQ(*data.Find("cpu_name"), JsonValue("Acme Core"));
    // Types differ by key: the rooted flag and the numbers next to it arrive as text ("True",
    // "800"), while headphones_plugged is a JSON boolean and is_gdpr_zone a number.
    EXPECT_EQ(*data.Find("is_rooted"), JsonValue("True"));
    EXPECT_EQ(*data.Find("cpu_frequency_min"), JsonValue("800"));
    EXPECT_EQ(*data.Find("ram_free"), JsonValue("4096"));
    EXPECT_EQ(*data.Find("headphones_plugged"), JsonValue(true));
    EXPECT_EQ(*data.Find("is_gdpr_zone"), JsonValue(-1));
    EXPECT_EQ(info.Locale().TimeZoneId, "Europe/Berlin");
}

TEST_F(UserAnalyticsTest, ApplicationStartWaitsInTheCacheAndCarriesTheWholeProfile) {
    AnalyticsModuleConfiguration::Configure(std::filesystem::temp_directory_path());
    auto started = std::make_shared<RecordingAnalyticsService>("VantricAnalytics");
    // Holds back the provider's answer, so that start-up runs on while the provider is not yet
    // ready to send.
    started->answerOnInitialize = false;
    auto& locator = Quorlane::ServiceLocator();
    // Bound before Initialize(), so the recorder is already in the locator during start-up. Both
    // bindings lead to the same recorder.
    locator.Bind<IAnalytics>().AddInstance(started);
    locator.Bind<IUserAnalytics>().AddInstance(std::make_shared<testing::RecordingUserAnalytics>(started));

    Quorlane::Initialize();
    pump.Pump(5);
    EXPECT_TRUE(started->sent.empty());
    EXPECT_EQ(started->CachedEventCount(), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Event 'application_start' was added in VantricAnalytics's cache"));

    // The late success releases the cache, and the one event held there comes out.
    started->Report(InitializationStatus::Success);
    ASSERT_EQ(started->Names(), (std::vector<std::string>{"application_start"}));
    const JsonObject& d = started->sent[0].properties;
    // Checks presence only, since many of these values depend on the machine. Those that are fixed
    // or have a known form are checked after the loop.
    for (const char* key : {"model",
                            "battery_level",
                            "battery_status",
                            "is_rooted",
                            "is_emulator",
                            "gpu_name",
                            "gpu_vendor",
                            "graphics_api",
                            "gpu_is_multithreaded",
                            "gpu_size",
                            "cpu_name",
                            "cpu_type",
                            "cpu_vendor",
                            "cpu_cores",
                            "cpu_frequency_max",
                            "cpu_frequency_min",
                            "ram_free",
                            "ram_total",
                            "screen_orientation",
                            "dpi",
                            "screen_width",
                            "screen_height",
                            "brightness",
                            "storage_main_free",
                            "storage_main_total",
                            "storage_sd_free",
                            "storage_sd_total",
                            "locale",
                            "time",
                            "conn_carrier",
                            "conn_type",
                            "headphones_plugged",
                            "is_gdpr_zone",
                            "engine_version",
                            "sdk_version",
                            "volume_music_value",
                            "volume_music_muted"})
        EXPECT_TRUE(d.Contains(key)) << key;
    EXPECT_EQ(*d.Find("sdk_version"), JsonValue("3.3.0"));
    EXPECT_EQ(*d.Find("is_rooted"), JsonValue("False"));
    EXPECT_EQ(*d.Find("cpu_cores"), JsonValue(std::to_string(std::thread::hardware_concurrency())));
    // The sizes travel as decimal text, and stoll throws on text that does not begin with a
    // number, so a wrong form fails here too.
    EXPECT_GT(std::stoll(*d.Find("ram_total")->As<std::string>()), 0);
    EXPECT_GT(std::stoll(*d.Find("storage_main_total")->As<std::string>()), 0);
    // regex_match must cover the whole string: "2024-01-31 09:05:00" passes, "2024-1-31 9:05:00"
    // does not.
    EXPECT_TRUE(
        std::regex_match(*d.Find("time")->As<std::string>(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    // Two decimals are required: "0.85" and "100.00" pass, "1" and "-1.00" do not.
    EXPECT_TRUE(std::regex_match(*d.Find("battery_level")->As<std::string>(), std::regex(R"(\d+\.\d{2})")));
    EXPECT_EQ(*d.Find("is_gdpr_zone"), JsonValue(-1));
    EXPECT_EQ(*d.Find("conn_type"), JsonValue("ReachableViaLocalAreaNetwork"));
    EXPECT_FALSE(d.Find("locale")->As<std::string>()->empty());
}

// What the window hands over and the data folder's file system reach "application_start".
TEST_F(UserAnalyticsTest, ApplicationStartCarriesTheWindowsGpuAndTheDataFoldersStorage) {
    namespace fs = std::filesystem;
    // On Linux /dev/shm is usually a file system of its own, so its size differs from the root's
    // and a reading taken from the wrong path would show up.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dataFolder = base / ("mowland-userinfo-" + std::to_string(::getpid()));
    fs::create_directories(dataFolder);
    struct statvfs expected {};
    ASSERT_EQ(statvfs(dataFolder.c_str(), &expected), 0);
    // The GPU info is set through a static call and must be there before Initialize(), since the
    // event is built during start-up.
    engine::DeviceProfile::SetGpuInfo(
        engine::DeviceProfile::GpuFromGl("Acme Graphics", "Acme R9 9000", "4.6 (Core Profile) Mesa 24.0.1", 8192));

    AnalyticsModuleConfiguration::Configure(dataFolder);
    // answerOnInitialize keeps its default here, so the event is expected in the sent list without
    // a call to Report.
    auto started = std::make_shared<RecordingAnalyticsService>("VantricAnalytics");
    Quorlane::ServiceLocator().Bind<IAnalytics>().AddInstance(started);
    Quorlane::ServiceLocator().Bind<IUserAnalytics>().AddInstance(
        std::make_shared<testing::RecordingUserAnalytics>(started));
    Quorlane::Initialize();
    pump.Pump(5);
    // Undone before the first check on the event, because a failing ASSERT leaves the test at once
    // and would leave the GPU info and the folder behind.
    engine::DeviceProfile::SetGpuInfo({});
    fs::remove_all(dataFolder);

    const auto* start = started->Find("application_start");
    ASSERT_NE(start, nullptr);
    const JsonObject& d = start->properties;
    EXPECT_EQ(*d.Find("gpu_name"), JsonValue("Acme R9 9000"));
    EXPECT_EQ(*d.Find("gpu_vendor"), JsonValue("Acme Graphics"));
    EXPECT_EQ(*d.Find("graphics_api"), JsonValue("OpenGL 4.6 (Core Profile) Mesa 24.0.1"));
    EXPECT_EQ(*d.Find("gpu_is_multithreaded"), JsonValue("False"));
    EXPECT_EQ(*d.Find("gpu_size"), JsonValue("8192"));
    // f_blocks counts units of f_frsize, not of f_bsize: 1000 blocks of 4096 give "4096000". The
    // 64-bit casts come before the product so that it cannot overflow a narrower type. Only the
    // total is compared, as free space can change between two readings.
    EXPECT_EQ(*d.Find("storage_main_total"), JsonValue(std::to_string(static_cast<std::int64_t>(expected.f_blocks) *
                                                                      static_cast<std::int64_t>(expected.f_frsize))));
    EXPECT_EQ(*d.Find("storage_sd_total"), JsonValue("0"));
}

}  // namespace
}  // namespace sdk
