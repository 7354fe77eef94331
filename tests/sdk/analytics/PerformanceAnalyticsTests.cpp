// Frame rate and memory figures: buckets, drops, per-event figures, the RAM routine and its
// interval, and the remote switches.

#include "sdk/analytics/PerformanceAnalytics.h"

#include "sdk/core/app/AppUtility.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

// Replaces the real memory reading with a figure the test chooses and counts how often it is asked
// for. The other calls return neutral values, as these tests do not depend on them.
class FakeAppUtility final : public IAppUtility {
public:
    int ApiLevel() override { return 0; }
    std::string GetCachedStringValue(std::string_view) override { return {}; }
    int GetCachedIntValue(std::string_view) override { return 0; }
    // The count goes up by one per reading, so the number of reads equals the number of checks the
    // RAM routine made.
    std::int64_t GetRamUsedByAppMb() override {
        ++reads;
        return ramMb;
    }
    void ForceCrash(std::string_view) override {}
    std::int64_t ramMb = 0;
    int reads = 0;
};

// Binds the fake utility before any test builds a service, so memory checks read ramMb instead of
// the real process.
class PerformanceTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        ram = std::make_shared<FakeAppUtility>();
        Quorlane::ServiceLocator().Bind<IAppUtility>().FromInstance(ram);
    }

    // The remote record as the remote configuration would bind and fill it.
    std::shared_ptr<PerformanceAnalyticsRemotes> BindRemotes(bool fps, bool ramOn) {
        auto remotes = std::make_shared<PerformanceAnalyticsRemotes>();
        // Both switches are set before the record is bound, so a service that starts observing
        // sees the final values and needs no update notice.
        remotes->FPSAnalyticsOn = fps;
        remotes->RAMAnalyticsOn = ramOn;
        Quorlane::ServiceLocator().Bind<PerformanceAnalyticsRemotes>().FromInstance(remotes);
        // The caller gets the same object that is bound. Tests can later flip a switch on it and
        // call UpdateNotify to reach the running service.
        return remotes;
    }

    std::shared_ptr<FakeAppUtility> ram;
};

struct BucketCase {
    int fps;
    int bucket;
};

class FpsBucket : public ::testing::TestWithParam<BucketCase> {};

// A rate belongs to the first bound strictly greater than it, and a rate with no such bound goes
// to the highest bucket. With the default bounds 20, 29, 40, 59, 90 and 120, a rate of 25 goes to
// 29, while 29 itself already goes to 40.
TEST_P(FpsBucket, MarksTheFirstBoundAboveOrTheHighest) {
    // The injected function can stay constant because the rates are handed straight to MarkFps.
    FpsCounterAnalyticsService counter([] { return std::uint64_t{0}; });
    PerformanceAnalyticsRemotes remotes;
    remotes.FPSAnalyticsOn = true;
    // No SDK: the counter applies the settings without a routine.
    counter.Apply(remotes, PerformanceAnalyticsSettings{});
    counter.MarkFps(GetParam().fps);
    // Walks through all the buckets, so a mark that also landed in a neighbour would fail the
    // case.
    for (const auto& [bound, count] : counter.BucketCounts())
        EXPECT_EQ(count, bound == GetParam().bucket ? 1 : 0) << "bucket " << bound;
}

// The rows cover the edges: 0 lies below the lowest bound, 29 and 59 equal a bound and move to the
// next one, 120 equals the highest and stays there, and 130 lies above them all.
INSTANTIATE_TEST_SUITE_P(DefaultBuckets, FpsBucket,
                         ::testing::Values(BucketCase{25, 29}, BucketCase{10, 20}, BucketCase{130, 120},
                                           BucketCase{29, 40}, BucketCase{120, 120}, BucketCase{0, 20},
                                           BucketCase{59, 90}),
                         [](const auto& info) {
                             return engine::testing::CaseName("fps", info.param.fps, "in", info.param.bucket);
                         });

// The setter sorts and removes duplicates: {60, 30, 60, 10} becomes {10, 30, 60}. Looking up the
// first bound above a rate depends on that ascending order.
TEST(PerformanceAnalyticsSettings, DefaultsAndBucketsStoredDistinctAscending) {
    PerformanceAnalyticsSettings settings;
    EXPECT_EQ(settings.FPSBuckets(), (std::vector<int>{20, 29, 40, 59, 90, 120}));
    EXPECT_EQ(settings.RamCheckFrequency(), 1);
    EXPECT_EQ(settings.FpsDropThreshold(), 30);
    settings.SetFPSBuckets({60, 30, 60, 10});
    EXPECT_EQ(settings.FPSBuckets(), (std::vector<int>{10, 30, 60}));
}

TEST_F(PerformanceTest, TheShippedSettingsAssetHoldsTheDefaults) {
    SettingsAssets::SetRoot(testing::ShippedAssetsRoot());
    SettingsAssets::ResetAll();
    // The expected figures equal those of a default-constructed settings object, so the values
    // alone could not show that an asset was found. This check makes that difference.
    ASSERT_TRUE(PerformanceAnalyticsSettings::DoesInstanceExist());
    const auto& settings = PerformanceAnalyticsSettings::Instance();
    EXPECT_EQ(settings.FPSBuckets(), (std::vector<int>{20, 29, 40, 59, 90, 120}));
    EXPECT_EQ(settings.RamCheckFrequency(), 1);
    EXPECT_EQ(settings.FpsDropThreshold(), 30);
}

// A drop is a step from the threshold or above to below it, not each second spent below. Here 35
// to 25 and 40 to 28 count, while 25 to 20 does not because the rate was already under 30.
TEST(FpsCounter, SuccessiveSecondsGiveTwoDropsAtThresholdThirty) {
    FpsCounterAnalyticsService counter([] { return std::uint64_t{0}; });
    PerformanceAnalyticsRemotes remotes;
    remotes.FPSAnalyticsOn = true;
    counter.Apply(remotes, PerformanceAnalyticsSettings{});
    for (int fps : {35, 25, 20, 40, 28}) counter.OnSecond(fps);
    EXPECT_EQ(counter.DropCount(), 2);
}

// Pins both sides of the comparison: 30 to 29 is a drop because 30 still counts as good, and 31 to
// 30 is none because 30 is not below the threshold.
TEST(FpsCounter, FallingFromExactlyTheThresholdIsADrop) {
    FpsCounterAnalyticsService counter([] { return std::uint64_t{0}; });
    PerformanceAnalyticsRemotes remotes;
    remotes.FPSAnalyticsOn = true;
    counter.Apply(remotes, PerformanceAnalyticsSettings{});
    for (int fps : {30, 29, 31, 30}) counter.OnSecond(fps);
    EXPECT_EQ(counter.DropCount(), 1);
}

// Apply is not called here, so the counter has no buckets. Marking must then log the rate and
// return. The capture is local because this test runs without the fixture.
TEST(FpsCounter, WithoutBucketsMarkingLogsTheFps) {
    engine::LogCapture log;
    FpsCounterAnalyticsService counter([] { return std::uint64_t{0}; });
    counter.MarkFps(42);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No buckets to mark FPS: 42"));
}

// Adding the figures to an event also resets them, so each event covers only the time since the
// last one. The second event follows at once and carries zeros, with its bucket keys still
// present. The third shows that counting goes on after a reset, with 1 and not 2 in the bucket.
TEST_F(PerformanceTest, EachEventCarriesTheFiguresSinceThePreviousOne) {
    BindRemotes(true, false);
    PerformanceAnalyticsService service;
    service.StartObservation();
    pump.PumpSeconds(1.0);
    // One more frame after the full second, so the lower bound of 60 frames is checked rather than
    // an exact number.
    pump.Pump(1);

    JsonObject first;
    service.AddPerformanceDataToEventProperties(first);
    ASSERT_NE(first.Find("frames_count"), nullptr);
    EXPECT_GE(*first.Find("frames_count")->As<std::int32_t>(), 60);
    const JsonObject* buckets = first.Find("fps_range_counters")->As<JsonObject>();
    ASSERT_NE(buckets, nullptr);
    EXPECT_EQ(*buckets->Find("90"), JsonValue(1));  // a headless second reads 60 frames
    EXPECT_EQ(*first.Find("fps_drop_count"), JsonValue(0));

    JsonObject second;
    service.AddPerformanceDataToEventProperties(second);
    EXPECT_EQ(*second.Find("frames_count"), JsonValue(0));
    EXPECT_EQ(*second.Find("fps_range_counters")->As<JsonObject>()->Find("90"), JsonValue(0));

    pump.PumpSeconds(1.0);
    JsonObject third;
    service.AddPerformanceDataToEventProperties(third);
    EXPECT_EQ(*third.Find("fps_range_counters")->As<JsonObject>()->Find("90"), JsonValue(1));
}

// On a clash the event's own value wins and the rejected source is logged. The clash concerns only
// that key, so the other figures are still added.
TEST_F(PerformanceTest, AnEventWithItsOwnFramesCountKeepsItAndTheConflictIsLogged) {
    BindRemotes(true, false);
    PerformanceAnalyticsService service;
    service.StartObservation();
    JsonObject properties{{"frames_count", 7}};
    service.AddPerformanceDataToEventProperties(properties);
    EXPECT_EQ(*properties.Find("frames_count"), JsonValue(7));
    EXPECT_TRUE(properties.Contains("fps_drop_count"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[PerformanceAnalytics] Event properties already have key: frames_count. Decision: keep "
                             "existing value '7'. Rejected source: PerformanceAnalyticsService."));
}

// With the switch off the counter is not even started, and the event properties stay untouched
// rather than being filled with zeros.
TEST_F(PerformanceTest, WithTheFrameSwitchOffNothingIsAdded) {
    BindRemotes(false, false);
    PerformanceAnalyticsService service;
    service.StartObservation();
    JsonObject properties;
    service.AddPerformanceDataToEventProperties(properties);
    EXPECT_TRUE(properties.Empty());
    EXPECT_FALSE(service.FpsCounter().IsRunning());
}

// The service holds the bound record itself and not a copy, so a changed switch can reach it. Each
// change is followed by UpdateNotify, and the counter must follow in both directions.
TEST_F(PerformanceTest, ObservationUsesTheBoundRemoteRecordAndFollowsItsUpdates) {
    auto remotes = BindRemotes(false, false);
    PerformanceAnalyticsService service;
    service.StartObservation();
    EXPECT_EQ(service.Remotes(), remotes);
    remotes->FPSAnalyticsOn = true;
    remotes->UpdateNotify();
    EXPECT_TRUE(service.FpsCounter().IsRunning());
    remotes->FPSAnalyticsOn = false;
    remotes->UpdateNotify();
    EXPECT_FALSE(service.FpsCounter().IsRunning());
}

// BindRemotes is left out on purpose. The service must then create a record and bind it, so that
// others resolving the type get the same object.
TEST_F(PerformanceTest, WithoutABoundRecordObservationBindsItsOwn) {
    PerformanceAnalyticsService service;
    service.StartObservation();
    ASSERT_NE(service.Remotes(), nullptr);
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<PerformanceAnalyticsRemotes>(), service.Remotes());
}

TEST_F(PerformanceTest, TheRamRoutineRunsAtTheDefaultIntervalAndBucketsByHundreds) {
    ram->ramMb = 1234;
    BindRemotes(false, true);
    PerformanceAnalyticsService service;
    service.StartObservation();
    EXPECT_TRUE(service.RamCounter().IsRunning());
    // At one check per second this gives three checks, and the extra 0.05 s lets the third one
    // happen without coming near a fourth. The figure 1234 is rounded down to the hundred, so all
    // three land in bucket 1200.
    pump.PumpSeconds(3.05);
    EXPECT_EQ(service.RamCounter().RamUsage(), 1234);
    EXPECT_EQ(service.RamCounter().RamUsageBuckets(), (std::map<std::int64_t, int>{{1200, 3}}));
}

// An interval of zero must not turn into a check on every frame. It is reported and replaced by
// one second, so 2.05 s gives two reads. The asset is written before the service is built, so the
// service meets the zero when it starts.
TEST_F(PerformanceTest, ACheckFrequencyOfZeroLogsAndChecksEverySecond) {
    WriteAsset("Analytics", "PerformanceAnalyticsSettings",
               R"({"_fpsBuckets": [20, 29, 40, 59, 90, 120], "_ramCheckFrequency": 0, "_fpsDropThreshold": 30})");
    ram->ramMb = 250;
    BindRemotes(false, true);
    PerformanceAnalyticsService service;
    service.StartObservation();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[RamAnalyticsService] Invalid RAM check interval. Please check your settings."));
    EXPECT_FLOAT_EQ(service.RamCounter().CurrentInterval(), 1.0f);
    pump.PumpSeconds(2.05);
    EXPECT_EQ(ram->reads, 2);
}

TEST_F(PerformanceTest, TurningTheRamSwitchOffClearsTheBucketsAndStops) {
    ram->ramMb = 480;
    auto remotes = BindRemotes(false, true);
    PerformanceAnalyticsService service;
    service.StartObservation();
    pump.PumpSeconds(1.05);
    EXPECT_FALSE(service.RamCounter().RamUsageBuckets().empty());
    remotes->RAMAnalyticsOn = false;
    remotes->UpdateNotify();
    EXPECT_TRUE(service.RamCounter().RamUsageBuckets().empty());
    // Taken after the switch went off. Two more seconds would add two reads if the routine were
    // still alive.
    const int reads = ram->reads;
    pump.PumpSeconds(2.0);
    EXPECT_EQ(ram->reads, reads);
}

// Applying new settings must stop the old routine before starting the next. In 4.05 s the
// two-second routine reads twice; had the one-second routine kept running beside it, its four
// reads would come on top. The record is passed in directly, so nothing needs to be bound.
TEST_F(PerformanceTest, ANewIntervalReplacesTheRunningRoutine) {
    PerformanceAnalyticsRemotes remotes;
    remotes.RAMAnalyticsOn = true;
    PerformanceAnalyticsSettings settings;
    RamAnalyticsService counter;
    counter.Apply(remotes, settings);
    settings.SetRamCheckFrequency(2);
    counter.Apply(remotes, settings);
    EXPECT_FLOAT_EQ(counter.CurrentInterval(), 2.0f);
    pump.PumpSeconds(4.05);
    EXPECT_EQ(ram->reads, 2);
}

// The text gives kilobytes and the result is in megabytes: 204800 / 1024 = 200. Without a VmRSS
// line the result is 0. The last check measures the real test process, so it can only ask for more
// than zero.
TEST(AppUtility, ReadsTheResidentSetFromTheStatusText) {
    EXPECT_EQ(AppUtility::ParseVmRssMb("Name:\tx\nVmRSS:\t  204800 kB\nThreads: 1\n"), 200);
    EXPECT_EQ(AppUtility::ParseVmRssMb("Name:\tx\n"), 0);
    AppUtility utility;
    EXPECT_GT(utility.GetRamUsedByAppMb(), 0);
}

}  // namespace
}  // namespace sdk
