// The provider pipeline: the cache until a provider is up, custom and global parameters by mask,
// filters, empty names, and the milestone sequences.

#include "sdk/analytics/AnalyticsEventPropertiesEnricher.h"
#include "sdk/analytics/AnalyticsFilter.h"
#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/EventsSequenceLogicSettings.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;
using testing::RecordingAnalyticsService;

// Registers the filter and the global parameters, the two services a provider consults for an
// event. Tests can resolve both straight away, without processing the installers themselves.
class PipelineTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        auto& locator = Quorlane::ServiceLocator();
        locator.AddInstaller(std::make_shared<AnalyticsFilterInstaller>());
        locator.AddInstaller(std::make_shared<AnalyticsGlobalParametersInstaller>());
    }

    // Gives the position of the first captured line holding the text, or the number of lines when
    // none does.
    std::size_t LineIndex(std::string_view text) const {
        auto lines = log.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return i;
        return lines.size();
    }
};

// The set uses std::less<>, which lets find() take a string_view without building a string.
// Blocked names are listed in sorted order, not in the order they were given.
class BlockList final : public IEventFilter {
public:
    explicit BlockList(std::set<std::string, std::less<>> blocked) : _blocked(std::move(blocked)) {}
    bool CanSendEvent(std::string_view name) const override { return _blocked.find(name) == _blocked.end(); }
    std::vector<std::string> GetBlockedEvents() const override { return {_blocked.begin(), _blocked.end()}; }

private:
    std::set<std::string, std::less<>> _blocked;
};

// The provider is created without reporting a status, so the first two events are held. Reporting
// success empties the cache, and "third" then goes straight through behind them.
TEST_F(PipelineTest, EventsBeforeInitializationLeaveInArrivalOrderAfterTheFlushLine) {
    RecordingAnalyticsService service("Firebase");
    service.SendEvent("first", MakeProperties({{"n", 1}}), false);
    service.SendEvent("second", nullptr, false);
    EXPECT_TRUE(service.sent.empty());
    EXPECT_EQ(service.CachedEventCount(), 2u);
    EXPECT_TRUE(log.Contains("Event 'first' was added in Firebase's cache"));

    // Taken just before the report, so the index check below can tell that the flush line was not
    // logged while events were still being cached.
    const std::size_t linesBefore = log.Lines().size();
    service.Report(InitializationStatus::Success);
    service.SendEvent("third", nullptr, false);

    EXPECT_EQ(service.Names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_GE(LineIndex("Sending all cached events for Firebase"), linesBefore);
    EXPECT_EQ(service.CachedEventCount(), 0u);
}

// Two things are fixed at different times: the map is taken when the event is sent, but global
// parameters are merged when it leaves. Here paid_total is set in between and still appears.
TEST_F(PipelineTest, ACachedSendKeepsItsMapObjectAndGetsTheGlobalsOfTheMomentItLeaves) {
    RecordingAnalyticsService service("AppMetrica");
    auto properties = MakeProperties({{"level", 3}});
    // A raw pointer for comparing identity. It adds no owner, so it cannot be what keeps the map
    // alive after the reset below.
    JsonObject* original = properties.get();
    service.SendEvent("level_start", properties, false);
    properties.reset();  // the cache alone keeps it alive now

    Quorlane::ServiceLocator().Resolve<IAnalyticsGlobalParametersRegistry>()->Set("paid_total", 7,
                                                                                  AnalyticsServicesMask::AppMetrica);
    service.Report(InitializationStatus::Success);

    ASSERT_EQ(service.sent.size(), 1u);
    // The same address means the globals were written into the caller's map and not into a copy.
    EXPECT_EQ(service.sent[0].handle.get(), original);
    EXPECT_EQ(service.sent[0].properties, (JsonObject{{"level", 3}, {"paid_total", 7}}));
}

// 1005 events meet a limit of 1000, so e0 to e4 are dropped and e5 to e1004 remain. Five drops
// give a single warning, which keeps a long wait from flooding the log.
TEST_F(PipelineTest, TheCacheHoldsAThousandEventsDroppingTheOldestWithOneWarning) {
    RecordingAnalyticsService service("GameAnalytics");
    for (int i = 0; i < 1005; ++i) service.SendEvent("e" + std::to_string(i), nullptr, false);
    EXPECT_EQ(service.CachedEventCount(), EventsCache::MaxEvents);
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.text.find("events cache is full") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);

    service.Report(InitializationStatus::Success);
    // The literal pins the limit itself; the earlier comparison with MaxEvents would follow any
    // change to it.
    ASSERT_EQ(service.sent.size(), 1000u);
    EXPECT_EQ(service.sent.front().name, "e5");
    EXPECT_EQ(service.sent.back().name, "e1004");
}

// No test code sets paid_total: it is there with value 0 once the global parameters are installed.
// The four other providers get no map at all, not an empty one.
TEST_F(PipelineTest, PaidTotalReachesAppMetricaAndVantricOnlyAndNeverReplacesTheEventsOwn) {
    std::vector<std::shared_ptr<RecordingAnalyticsService>> providers;
    for (auto name : {"AppMetrica", "AppsFlyer", "Firebase", "VantricAnalytics", "GameAnalytics", "Facebook"})
        providers.push_back(InstallRecordingProvider(name));
    for (auto& p : providers) p->SendEvent("purchase", nullptr, false);
    for (auto& p : providers) {
        const bool minimal = p->ServiceName() == "AppMetrica" || p->ServiceName() == "VantricAnalytics";
        ASSERT_EQ(p->sent.size(), 1u);
        EXPECT_EQ(p->sent[0].hadProperties, minimal) << p->ServiceName();
        if (minimal) {
            EXPECT_EQ(p->sent[0].properties, (JsonObject{{"paid_total", 0}})) << p->ServiceName();
        }
    }

    // The event brings its own 12 while the global value is 0. The event's value stays, and the
    // conflict is logged with both values.
    providers[0]->SendEvent("purchase", MakeProperties({{"paid_total", 12}}), false);
    EXPECT_EQ(providers[0]->sent.back().properties, (JsonObject{{"paid_total", 12}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Global parameter 'paid_total' conflicts with event parameter. Decision: keep event value "
                             "'12'. Rejected global value '0'."));
}

// A null map stays null when there is nothing to add, so hadProperties can tell "no parameters"
// from "an empty map". With one parameter to add, a new map is created.
TEST_F(PipelineTest, NoGlobalsKeepsANullMapNull) {
    AnalyticsGlobalParameters none;
    EXPECT_EQ(none.ApplyTo(nullptr), nullptr);
    AnalyticsGlobalParameters some;
    some.Set("k", 1);
    auto applied = some.ApplyTo(nullptr);
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(*applied, (JsonObject{{"k", 1}}));
}

// `reached` holds the names of the providers that must carry the parameter; as a set it does not
// depend on the order in which they are visited.
struct MaskCase {
    AnalyticsServicesMask mask;
    std::set<std::string> reached;
};

class CustomParameterMask : public PipelineTest, public ::testing::WithParamInterface<MaskCase> {};

// Every provider gets the event itself whatever the mask; the mask decides just whether "source"
// is in its properties. All of them are up beforehand, so nothing is left waiting in a cache.
TEST_P(CustomParameterMask, ReachesExactlyTheProvidersOfItsMask) {
    std::vector<std::shared_ptr<RecordingAnalyticsService>> providers;
    for (auto name : {"AppMetrica", "AppsFlyer", "Firebase", "VantricAnalytics", "GameAnalytics", "Facebook"}) {
        auto p = std::make_shared<RecordingAnalyticsService>(name);
        p->Report(InitializationStatus::Success);
        providers.push_back(p);
    }
    AnalyticsEventCustomParameters custom;
    custom.Set("source", "shop", GetParam().mask);
    std::set<std::string> reached;
    for (auto& p : providers) {
        p->SendEvent("open", nullptr, custom, false);
        const auto& e = p->sent.back();
        if (e.properties.Contains("source")) reached.insert(std::string(p->ServiceName()));
    }
    EXPECT_EQ(reached, GetParam().reached);
}

// Covers a combination, no provider, a named group, everything and a single provider. Minimal is
// the pair AppMetrica and VantricAnalytics.
INSTANTIATE_TEST_SUITE_P(Masks, CustomParameterMask,
                         ::testing::Values(MaskCase{AnalyticsServicesMask::AppsFlyer | AnalyticsServicesMask::Firebase,
                                                    {"AppsFlyer", "Firebase"}},
                                           MaskCase{AnalyticsServicesMask::None, {}},
                                           MaskCase{AnalyticsServicesMask::Minimal, {"AppMetrica", "VantricAnalytics"}},
                                           MaskCase{AnalyticsServicesMask::All,
                                                    {"AppMetrica", "AppsFlyer", "Firebase", "VantricAnalytics",
                                                     "GameAnalytics", "Facebook"}},
                                           MaskCase{AnalyticsServicesMask::Facebook, {"Facebook"}}),
                         [](const auto& info) {
                             // The name comes from the numeric mask, and googletest needs unique
                             // names within a suite, so two rows must not share a mask.
                             return engine::testing::CaseName("mask", static_cast<int>(info.param.mask));
                         });

// For Firebase both "tag" entries apply and the later "b" replaces "a", even though its mask is
// wider. "level" keeps the event's 3 over the custom 99, and the entry with the empty key leaves
// no trace in the result.
TEST_F(PipelineTest, ACustomParameterNeverReplacesASystemOneAndTheLaterEntryWins) {
    RecordingAnalyticsService service("Firebase");
    service.Report(InitializationStatus::Success);
    AnalyticsEventCustomParameters custom;
    custom.Set("level", 99, AnalyticsServicesMask::All)
        .Set("tag", "a", AnalyticsServicesMask::Firebase)
        .Set("tag", "b", AnalyticsServicesMask::All)
        .Set("", 1, AnalyticsServicesMask::All);
    service.SendEvent("level_start", MakeProperties({{"level", 3}}), custom, false);
    EXPECT_EQ(service.sent.back().properties, (JsonObject{{"level", 3}, {"tag", "b"}}));
    // The service name and "Custom" are joined without a space in the logged text, so the expected
    // string has to be written that way too.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "FirebaseCustom parameter 'level' conflicts with a system parameter. Decision: keep "
                             "system value '3'. Rejected custom source value '99'."));
}

// Filters are kept per service name, so blocking ad_shown for Firebase leaves AppMetrica's event
// alone, and other Firebase events still pass.
TEST_F(PipelineTest, AFilterOnOneProviderLeavesTheOthersCopiesAlone) {
    auto appMetrica = InstallRecordingProvider("AppMetrica");
    auto firebase = InstallRecordingProvider("Firebase");
    Quorlane::ServiceLocator().Resolve<IAnalyticsFilter>()->SetFilterForService(
        "Firebase", std::make_shared<BlockList>(std::set<std::string, std::less<>>{"ad_shown"}));
    EXPECT_TRUE(log.Contains("Set filter for Firebase with events: ad_shown;"));

    appMetrica->SendEvent("ad_shown", nullptr, false);
    firebase->SendEvent("ad_shown", nullptr, false);
    firebase->SendEvent("level_start", nullptr, false);
    EXPECT_EQ(appMetrica->Names(), (std::vector<std::string>{"ad_shown"}));
    EXPECT_EQ(firebase->Names(), (std::vector<std::string>{"level_start"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Firebase : ad_shown was blocked by filter"));

    // Passing null removes the filter: it is logged as a warning, and ad_shown reaches Firebase
    // again.
    Quorlane::ServiceLocator().Resolve<IAnalyticsFilter>()->SetFilterForService("Firebase", nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Set empty filter for Firebase, check for proper json format of filter"));
    firebase->SendEvent("ad_shown", nullptr, false);
    EXPECT_EQ(firebase->sent.back().name, "ad_shown");
}

// The provider is already up, so an empty `sent` means the events were dropped and not merely
// cached. A name made of spaces and tabs counts as empty.
TEST_F(PipelineTest, EmptyAndBlankNamesAreDroppedWithAnError) {
    RecordingAnalyticsService service("AppsFlyer");
    service.Report(InitializationStatus::Success);
    service.SendEvent("", nullptr, false);
    service.SendEvent("  \t", nullptr, false);
    EXPECT_TRUE(service.sent.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppsFlyer : has empty event name"));
}

// A failed lookup must not be remembered. The first event passes because no filter is bound; after
// one is installed, the same provider blocks the second, leaving one sent event.
TEST_F(PipelineTest, TheFilterIsLookedUpAgainUntilItIsBound) {
    // Discards what SetUp registered, since the filter installer added there would make the lookup
    // succeed from the start. The SDK is then configured and created anew without it.
    Quorlane::ResetForTests();
    ConfigureSdk();
    Quorlane::Instance();
    RecordingAnalyticsService service("Firebase");
    service.Report(InitializationStatus::Success);
    service.SendEvent("ad_shown", nullptr, false);  // nothing bound yet
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<AnalyticsFilterInstaller>());
    Quorlane::ServiceLocator().Resolve<IAnalyticsFilter>()->SetFilterForService(
        "Firebase", std::make_shared<BlockList>(std::set<std::string, std::less<>>{"ad_shown"}));
    service.SendEvent("ad_shown", nullptr, false);
    EXPECT_EQ(service.sent.size(), 1u);
}

// Maps are recycled to spare allocations, and this holds just while nobody else owns them. The
// inner scope ends the last outside ownership of the first map, which makes it free for reuse.
TEST(EventPropertiesPool, AMapLetGoOfIsHandedOutAgainEmptyAndAMapStillHeldNever) {
    // A weak pointer observes the map without owning it. A shared one would count as a holder and
    // prevent the very reuse being checked.
    std::weak_ptr<JsonObject> watch;
    {
        auto first = MakeProperties();
        first->Set("errtext", "No fill");
        watch = first;
    }
    ASSERT_FALSE(watch.expired()) << "kept for a later event";
    auto held = MakeProperties();
    EXPECT_EQ(held, watch.lock()) << "the kept map is handed out again";
    EXPECT_TRUE(held->Empty()) << "and starts like a new one";
    held->Set("kept", 1);
    // The recycled map now has an owner with content, so this call must hand out a different one.
    auto other = MakeProperties();
    EXPECT_NE(other, held);
    EXPECT_TRUE(other->Empty());
    EXPECT_EQ(*held, (JsonObject{{"kept", 1}})) << "a map someone holds is left alone";
}

// Forty maps stay in use, so a search for a free one meets many that are taken. A map released
// afterwards must still be kept and found.
TEST(EventPropertiesPool, MapsHeldForLongDoNotStopTheReuse) {
    std::vector<EventProperties> longHeld;
    for (int i = 0; i < 40; ++i) longHeld.push_back(MakeProperties());
    std::weak_ptr<JsonObject> watch;
    // The temporary shared pointer dies at the end of this statement, so from the next line on the
    // map survives only if the pool holds it.
    watch = MakeProperties();
    ASSERT_FALSE(watch.expired()) << "kept although every older kept map is still held";
    const auto again = MakeProperties();
    EXPECT_EQ(again, watch.lock());
}

// The two logic types differ beyond the stored list. Steps of 5 fill its twenty members by 100,
// but the formula goes on to the maximum: 200 notifies, 205 is above it, and 7 is no multiple of
// 5.
TEST(EventsSequenceLogicSettings, FiveUpToTwoHundredHoldsTwentyMembersAndTheFormulaStopsAtTheMaximum) {
    engine::LogCapture log;
    EventsSequenceLogicSettings settings(5, 200);
    std::vector<int> expected;
    for (int k = 1; k <= 20; ++k) expected.push_back(5 * k);
    EXPECT_EQ(settings.Sequence, expected);
    EXPECT_EQ(settings.SequenceAsHashSet().size(), 20u);
    EXPECT_TRUE(settings.IsShouldNotify(5));
    EXPECT_TRUE(settings.IsShouldNotify(200));
    EXPECT_FALSE(settings.IsShouldNotify(205));
    EXPECT_FALSE(settings.IsShouldNotify(7));
    // With List, membership alone counts: 100 is the twentieth and last member, so 200, accepted a
    // moment ago, no longer notifies.
    settings.LogicType = ESequenceType::List;
    EXPECT_TRUE(settings.IsShouldNotify(100));
    EXPECT_FALSE(settings.IsShouldNotify(200));
}

class NonPositiveEveryN : public ::testing::TestWithParam<int> {};

// A step of zero or below leaves no milestones. The counts tried include 0 and 100, the maximum,
// so neither end of the range slips through.
TEST_P(NonPositiveEveryN, GivesAnEmptySequenceThatNeverNotifies) {
    // Declared before the settings so that whatever their constructor logs is captured as well.
    engine::LogCapture log;
    EventsSequenceLogicSettings settings(GetParam(), 100);
    EXPECT_TRUE(settings.Sequence.empty());
    for (int count : {-5, 0, 1, 5, 100}) EXPECT_FALSE(settings.IsShouldNotify(count)) << count;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NotifyEveryNEvent must be above 0"));
}

INSTANTIATE_TEST_SUITE_P(Values, NonPositiveEveryN, ::testing::Values(0, -1, -20),
                         [](const auto& info) { return engine::testing::CaseName("n", info.param); });

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Installs global parameters but no filter, since enriching an event does not send it.
class EnricherTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        Quorlane::ServiceLocator().AddInstaller(std::make_shared<AnalyticsGlobalParametersInstaller>());
    }
};

// The mask picks by service name: AppMetrica receives "offer" and the global paid_total, while "x"
// is meant for Firebase. For AppsFlyer neither source has anything, so the null map comes back as
// null.
TEST_F(EnricherTest, AddsTheServicesCustomAndGlobalParametersOutsideThePipeline) {
    AnalyticsEventCustomParameters custom;
    custom.Set("offer", "pack", AnalyticsServicesMask::AppMetrica).Set("x", 1, AnalyticsServicesMask::Firebase);
    auto enriched = AnalyticsEventPropertiesEnricher::Enrich("AppMetrica", nullptr, &custom);
    ASSERT_NE(enriched, nullptr);
    EXPECT_EQ(*enriched, (JsonObject{{"offer", "pack"}, {"paid_total", 0}}));
    EXPECT_EQ(AnalyticsEventPropertiesEnricher::Enrich("AppsFlyer", nullptr, &custom), nullptr);

    // The event's own "offer" wins over the custom "pack", under the same rule as in the pipeline.
    auto kept = AnalyticsEventPropertiesEnricher::Enrich("AppMetrica", MakeProperties({{"offer", "own"}}), &custom);
    EXPECT_EQ(*kept->Find("offer"), JsonValue("own"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppMetricaCustom parameter 'offer' conflicts"));
}

// The optional keeps two cases apart: a null map gives no result, an empty map gives an empty one.
// Values become text, with true written as "True" and null as an empty string under its key, so
// the key is not lost.
TEST(AnalyticsEventPropertiesEnricher, TheStringMapKeepsNoneAndWritesNullAsEmpty) {
    EXPECT_FALSE(AnalyticsEventPropertiesEnricher::ToStringMap(nullptr).has_value());
    EXPECT_TRUE(AnalyticsEventPropertiesEnricher::ToStringMap(MakeProperties())->empty());
    auto map = AnalyticsEventPropertiesEnricher::ToStringMap(
        MakeProperties({{"n", 3}, {"t", "x"}, {"none", nullptr}, {"b", true}}));
    EXPECT_EQ(*map, (std::map<std::string, std::string>{{"n", "3"}, {"t", "x"}, {"none", ""}, {"b", "True"}}));
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Uses a bare registry without the installer, which is why paid_total is absent from the
// snapshots. A mask creates a set for each service it names, and later calls address those sets
// one by one or together.
TEST(AnalyticsGlobalParametersRegistry, MasksAddressTheServiceSetsAndSnapshotsAreCopies) {
    AnalyticsGlobalParametersRegistry registry;
    registry.Set("a", 1, AnalyticsServicesMask::Minimal);
    registry.Set("", 2, AnalyticsServicesMask::All);
    auto snapshots = registry.GetAllSnapshots();
    // The empty key is ignored, but the mask still made every provider's set.
    ASSERT_EQ(snapshots.size(), 6u);
    EXPECT_TRUE(snapshots["GameAnalytics"].Empty());
    EXPECT_EQ(snapshots["AppMetrica"], (JsonObject{{"a", 1}}));
    EXPECT_EQ(snapshots["VantricAnalytics"], (JsonObject{{"a", 1}}));
    // Changes the copy and then reads the registry again; "b" must not appear there.
    snapshots["AppMetrica"].Set("b", 3);
    EXPECT_EQ(registry.GetFor("AppMetrica").GetSnapshot(), (JsonObject{{"a", 1}}));

    // Clearing is limited to the mask: AppMetrica loses "a" while VantricAnalytics, filled by the
    // same call, keeps it.
    registry.Clear(AnalyticsServicesMask::AppMetrica);
    EXPECT_TRUE(registry.GetFor("AppMetrica").Empty());
    EXPECT_FALSE(registry.GetFor("VantricAnalytics").Empty());
    registry.GetFor("").Set("x", 1);
    EXPECT_TRUE(registry.GetFor("").Empty());  // an unnamed set is never stored
    // All also names sets that do not hold "a", such as the cleared AppMetrica one, and removing
    // from those is harmless.
    registry.Remove("a", AnalyticsServicesMask::All);
    EXPECT_TRUE(registry.GetFor("VantricAnalytics").Empty());
}

}  // namespace
}  // namespace sdk
