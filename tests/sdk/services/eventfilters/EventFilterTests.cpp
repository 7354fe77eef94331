// The filter texts of the remote configuration: how each shape reads, and what the control sets
// on each provider from the record's defaults.

#include "sdk/services/eventfilters/EventFilter.h"
#include "sdk/services/eventfilters/RemoteEventControl.h"

#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

// parseError separates the two ways to end up without a filter: a null list is accepted quietly,
// while text that cannot be read also logs an error.
struct FilterCase {
    std::string name;
    std::string text;
    bool hasFilter;
    std::vector<std::string> blocked;
    std::vector<std::string> passing;
    bool parseError;
};

// GoogleTest uses this to print the parameter, so a failure shows the case name and not the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FilterCase& c) {
    return out << c.name;
}

class FilterTextTest : public testing::QuorlaneFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTextTest, ReadsAsTheTableSays) {
    const FilterCase& c = GetParam();
    RemoteEventControl control;
    auto filter = control.BuildFilter("Vantric", c.text);
    // Stops the test on a mismatch, since the checks on the names need the expected filter. A case
    // that rightly has none leaves at the null check, after its log has been checked.
    ASSERT_EQ(filter != nullptr, c.hasFilter);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Please check filter's json format."), c.parseError);
    if (!filter) return;
    for (const auto& name : c.blocked) EXPECT_FALSE(filter->CanSendEvent(name)) << name;
    for (const auto& name : c.passing) EXPECT_TRUE(filter->CanSendEvent(name)) << name;
    EXPECT_EQ(filter->GetBlockedEvents(), c.blocked);
}

// A missing list and an empty one both give a filter that blocks nothing, while a null list gives
// no filter. One wrong element rejects the whole text: the list with "a" and 1 does not keep "a".
// Names match exactly, so screen_show blocks neither Screen_Show nor the name with a trailing
// space.
INSTANTIATE_TEST_SUITE_P(
    Texts, FilterTextTest,
    ::testing::Values(
        FilterCase{"the default", FilterData::DefaultValue, true, {""}, {"ad_inter_request", "screen_show"}, false},
        FilterCase{"an empty list", R"({"BlockedEvents":[]})", true, {}, {"ad_inter_request", ""}, false},
        FilterCase{"no member", "{}", true, {}, {"screen_show"}, false},
        FilterCase{"a null list", R"({"BlockedEvents":null})", false, {}, {}, false},
        FilterCase{"extra members", R"({"BlockedEvents":["a"],"Other":[1,2]})", true, {"a"}, {"b"}, false},
        FilterCase{"exact names",
                   R"({"BlockedEvents":["screen_show"]})",
                   true,
                   {"screen_show"},
                   {"Screen_Show", "screen_show "},
                   false},
        FilterCase{"broken json", "{\"BlockedEvents\":[", false, {}, {}, true},
        FilterCase{"a text for the list", R"({"BlockedEvents":"a"})", false, {}, {}, true},
        FilterCase{"a number in the list", R"({"BlockedEvents":["a",1]})", false, {}, {}, true},
        FilterCase{"an array", R"(["a"])", false, {}, {}, true}, FilterCase{"empty text", "", false, {}, {}, true}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(EventFilter, ANullConfigIsLoggedAndLetsEverythingPass) {
    // There is no fixture here, so the test makes its own capture, which has to exist before the
    // filter to catch a message logged by the constructor.
    engine::LogCapture log;
    EventFilter filter(nullptr);
    EXPECT_TRUE(filter.CanSendEvent("anything"));
    EXPECT_TRUE(filter.GetBlockedEvents().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Events config is null. You should not create empty filter"));
}

// Differs from the text path: BuildFilter returns no filter for a null list, but an EventFilter
// made directly from such a config works and blocks nothing.
TEST(EventFilter, AConfigWithANullListBlocksNothing) {
    auto config = std::make_shared<EventConfig>();
    config->BlockedEvents.reset();
    EventFilter filter(config);
    EXPECT_TRUE(filter.CanSendEvent("screen_show"));
    EXPECT_TRUE(filter.GetBlockedEvents().empty());
}

class RemoteEventControlTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        auto& locator = Quorlane::ServiceLocator();
        // Both instances are bound before a test creates its RemoteEventControl, so the test can
        // read the filters that the control sets on the shared object.
        filters = std::make_shared<AnalyticsFilter>();
        locator.Bind<IAnalyticsFilter>().FromInstance(filters);
        data = std::make_shared<FilterData>();
        locator.Bind<FilterData>().FromInstance(data);
    }
    // A provider without a filter counts as passing, so a true result does not prove that a filter
    // exists; the tests check GetFilter for that.
    bool Passes(std::string_view service, std::string_view event) const {
        auto filter = filters->GetFilter(service);
        return !filter || filter->CanSendEvent(event);
    }
    std::shared_ptr<AnalyticsFilter> filters;
    std::shared_ptr<FilterData> data;
};

TEST_F(RemoteEventControlTest, TheDefaultsBlockAdRequestsForVantricOnly) {
    // Creating the control is enough to apply the default texts; no call to Apply is needed.
    RemoteEventControl control;
    EXPECT_FALSE(Passes("VantricAnalytics", "ad_inter_request"));
    EXPECT_FALSE(Passes("VantricAnalytics", "remote_config_update"));
    EXPECT_TRUE(Passes("VantricAnalytics", "game_start_level"));
    for (const char* service : {"AppMetrica", "Firebase", "AppsFlyer"}) {
        EXPECT_TRUE(Passes(service, "ad_inter_request")) << service;
        EXPECT_NE(filters->GetFilter(service), nullptr) << service;
    }
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "Set filter for AM from {\"BlockedEvents\":[\"\"]} with events  ;"));
}

TEST_F(RemoteEventControlTest, AnEmptyListOrABrokenTextUnblocksVantric) {
    RemoteEventControl control;
    // Both texts let the event through, but in different ways: the empty list leaves a filter that
    // blocks nothing, and the broken text removes the filter set one step before.
    data->VantricAnalyticsFilter = R"({"BlockedEvents":[]})";
    control.Apply(*data);
    EXPECT_TRUE(Passes("VantricAnalytics", "ad_inter_request"));
    EXPECT_NE(filters->GetFilter("VantricAnalytics"), nullptr);

    data->VantricAnalyticsFilter = "not json";
    control.Apply(*data);
    EXPECT_EQ(filters->GetFilter("VantricAnalytics"), nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Error during not json parsing. Please check filter's json format."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Set empty filter for VantricAnalytics"));
    EXPECT_NE(filters->GetFilter("AppMetrica"), nullptr) << "the other providers keep theirs";
}

}  // namespace
}  // namespace sdk
