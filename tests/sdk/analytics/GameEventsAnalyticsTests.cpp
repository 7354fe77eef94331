// Progression reports through CommonEvents: the feature service's sessions and stored level,
// the family base's gatekeeping, and the entry's resolve-once-found rule.

#include "sdk/analytics/AnalyticsModule.h"
#include "sdk/analytics/GameEventsAnalytics.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

using testing::InstallRecordingProvider;
using testing::RecordingAnalyticsService;

// Reports level, stage and screen events through the static CommonEvents entry and checks both
// what the recording family sends and what the service remembers. Start installs the module, then
// a provider, then a family bound to it; only after that do reports arrive. The service keeps the
// open level and stage, the last stage count and, in the preferences under this key, the last
// level won. A parameterised table covers how that stored level, the legacy switch and milestone
// settings decide whether a result is sent. The remaining tests cover session state, warnings and
// clashes between parameters.
constexpr const char* StoredKey = "CurrentNotifiedLevelCompleteKey";

class GameEventsTest : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        CommonEvents::Reset();
        EconomicsEvents::Reset();
    }
    // The static entries hold on to a service once they have found it, so they let go before the
    // base fixture takes the SDK down.
    void TearDown() override {
        CommonEvents::Reset();
        EconomicsEvents::Reset();
        QuorlaneFixture::TearDown();
    }
    void InstallModule() {
        AnalyticsModuleConfiguration::Configure();
        Quorlane::ServiceLocator().ProcessInstallers();
    }
    // Binds one family instance under two interfaces: level results reach it as core progression,
    // the other events as deep game events. A completed level still arrives only once. Without
    // settings there are no milestones, and the stored level alone decides.
    void Start(std::optional<EventsSequenceLogicSettings> settings = std::nullopt) {
        InstallModule();
        provider = InstallRecordingProvider("AppMetrica");
        family = std::make_shared<testing::RecordingGameEventsAnalytics>(provider, settings);
        Quorlane::ServiceLocator().Bind<ICoreProgressionAnalytics>().AddInstance(family);
        Quorlane::ServiceLocator().Bind<IDeepGameEventsAnalytics>().AddInstance(family);
    }
    // Resolves on each call, so it may only be used after the module is installed. It reaches the
    // same service that CommonEvents reports to, so a test can read the state its reports have
    // left.
    std::shared_ptr<IGameEventsAnalyticsService> Service() {
        return Quorlane::ServiceLocator().Resolve<IGameEventsAnalyticsService>();
    }
    std::shared_ptr<RecordingAnalyticsService> provider;
    std::shared_ptr<testing::RecordingGameEventsAnalytics> family;
};

// One row of the table: the state before the report, the report itself, then whether it is sent
// and what is stored afterwards. In storedAfter, -1 means that the key is still absent.
struct StoredLevelCase {
    int stored;  // -1: nothing stored
    bool legacy;
    int everyN;  // 0: no milestone settings
    int level;
    bool completed;
    bool sent;
    int storedAfter;
};

// Prints a row's inputs but not its expected results, for example "stored 7 every 0 win 8".
std::ostream& operator<<(std::ostream& out, const StoredLevelCase& c) {
    return out << "stored " << c.stored << (c.legacy ? " legacy" : "") << " every " << c.everyN
               << (c.completed ? " win " : " fail ") << c.level;
}

// The fixture is already a GoogleTest test class, so the parameter comes in through the interface
// base, which adds GetParam and nothing of the test itself.
class StoredLevelTest : public GameEventsTest, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevelTest, SendsAndStoresAsTheTableSays) {
    const StoredLevelCase& c = GetParam();
    // The preference and the settings asset are written before Start, so they are in place when
    // the module is installed. A row with -1 skips the write, which leaves the key truly absent
    // and not set to a number.
    if (c.stored >= 0) prefs.SetInt(StoredKey, c.stored);
    if (c.legacy)
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": true, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    std::optional<EventsSequenceLogicSettings> settings;
    // With a step of 5 and the limit 100, level 12 is not a multiple and is not sent, 15 is sent,
    // and 105 is a multiple but lies past the limit. All three are still stored as wins.
    if (c.everyN > 0) settings = EventsSequenceLogicSettings(c.everyN, 100);
    Start(settings);

    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(c.level, "L" + std::to_string(c.level)), c.completed);

    const std::string name = c.completed ? "game_complete_level" : "game_fail_level";
    EXPECT_EQ(provider->Find(name) != nullptr, c.sent) << ::testing::PrintToString(provider->Names());
    // The default of -1 tells an absent key from a stored 0, a difference the service's own getter
    // on the next line does not show: it gives 0 for both.
    EXPECT_EQ(prefs.GetInt(StoredKey, -1), c.storedAfter);
    EXPECT_EQ(Service()->LastNotifiedLevelCompleteValue(), c.storedAfter < 0 ? 0 : c.storedAfter);
}

// Without legacy mode or milestones a result is sent only when its level is above the stored one,
// an absent value counting as 0. With 7 stored, winning 7 is not sent and winning 8 is. Failing 8
// is sent as well but leaves 7 in place, because a fail never stores. In the legacy row a repeated
// win of level 7 is sent again.
INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{7, false, 0, 7, true, false, 7}, StoredLevelCase{7, false, 0, 8, true, true, 8},
                      StoredLevelCase{7, false, 0, 8, false, true, 7}, StoredLevelCase{7, false, 0, 5, false, false, 7},
                      // Every win is stored, a lower one too.
                      StoredLevelCase{9, false, 0, 4, true, false, 4}, StoredLevelCase{7, true, 0, 7, true, true, 7},
                      StoredLevelCase{-1, false, 0, 1, true, true, 1},
                      StoredLevelCase{-1, false, 0, 0, false, false, -1},
                      StoredLevelCase{7, false, 5, 12, true, false, 12},
                      StoredLevelCase{7, false, 5, 15, true, true, 15},
                      StoredLevelCase{7, false, 5, 105, true, false, 105}),
    [](const auto& info) { return engine::testing::CaseName(info.param); });

TEST_F(GameEventsTest, ALevelCompleteCarriesTheIdentityAndABlankIdBecomesTheNumber) {
    Start();
    // The id holds only spaces, so it counts as missing and the level number is sent as the text
    // "3"; "isl_3" below is kept as it is.
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(3, "   ").WithTime(42), true);
    const auto* e = provider->Find("game_complete_level");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*e->properties.Find("level_number"), JsonValue(3));
    EXPECT_EQ(*e->properties.Find("level_id"), JsonValue("3"));
    EXPECT_EQ(*e->properties.Find("time"), JsonValue(42));
    EXPECT_EQ(LevelAnalyticsParams(3, "isl_3").ResolvedLevelId(), "isl_3");
}

TEST_F(GameEventsTest, AReportBeforeTheModuleIsDroppedAndTheNextOneIsDelivered) {
    // Removes the lines written during setup, so the empty log below speaks for this one report.
    log.Clear();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1));
    EXPECT_TRUE(log.Lines().empty()) << "a failed resolve logs nothing of its own";
    Start();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(2));
    // Only level 2 arrives: the early report is not kept for later, and the failed lookup does not
    // stop the next one.
    ASSERT_EQ(provider->Names(), (std::vector<std::string>{"game_start_level"}));
    EXPECT_EQ(*provider->sent[0].properties.Find("level_number"), JsonValue(2));
}

TEST_F(GameEventsTest, LevelStartOpensASessionAndCompleteClosesIt) {
    Start();
    int anyEvents = 0;
    Service()->OnAnyEventSent().Add([&] { ++anyEvents; });
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(4, "a"));
    EXPECT_TRUE(Service()->IsLevelStarted());
    EXPECT_EQ(Service()->CachedLevelNumber(), 4);
    CommonEvents::NotifyStageStart(StageAnalyticsParams(4, "a", 1, 3).WithStageId("s1"));
    EXPECT_TRUE(Service()->IsStageStarted());
    EXPECT_EQ(Service()->CachedStageCount(), 3);
    CommonEvents::SendScreenShow("shop", 4);
    // No stage finish was sent, so it is the level's completion that closes the open stage too and
    // clears the cached level number.
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(4, "a"), true);
    EXPECT_FALSE(Service()->IsLevelStarted());
    EXPECT_FALSE(Service()->IsStageStarted());
    EXPECT_FALSE(Service()->CachedLevelNumber());
    // The three are level start, stage start and level complete; the screen event reaches the
    // provider without raising the notification.
    EXPECT_EQ(anyEvents, 3) << "level and stage reports raise it, screens do not";
    EXPECT_EQ(provider->Names(),
              (std::vector<std::string>{"game_start_level", "game_stage_start", "screen_show", "game_complete_level"}));
    const auto* stage = provider->Find("game_stage_start");
    EXPECT_EQ(*stage->properties.Find("stage_id"), JsonValue("s1"));
    EXPECT_EQ(*stage->properties.Find("stage_count"), JsonValue(3));
    EXPECT_EQ(*provider->Find("screen_show")->properties.Find("screen"), JsonValue("shop"));
}

TEST_F(GameEventsTest, AStageStartWhileOneIsOpenWarnsAndBothAreSent) {
    Start();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1));
    CommonEvents::NotifyStageStart(StageAnalyticsParams(1, "", 1, 3));
    CommonEvents::NotifyStageStart(StageAnalyticsParams(1, "", 2, 3));
    // The warning is only advice: the second start is neither refused nor merged with the first.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "[GameEvents] game_stage_start while previous stage is still open."));
    EXPECT_EQ(provider->Names(),
              (std::vector<std::string>{"game_start_level", "game_stage_start", "game_stage_start"}));
    // Neither stage was given an id, so the property is left out and not sent empty.
    EXPECT_FALSE(provider->sent[1].properties.Contains("stage_id"));
}

TEST_F(GameEventsTest, InconsistentStagesWarnButAreSent) {
    Start();
    // The stage count of 4 is remembered even though no level was started, which is why the 2 in
    // the next report counts as a decrease.
    CommonEvents::NotifyStageContinue(StageAnalyticsParams(1, "", 1, 4));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GameEvents] game_continue_stage without prior level start."));
    CommonEvents::NotifyStageFinish(StageAnalyticsParams(1, "", 1, 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[GameEvents] stage_count decreased within level: previous=4, current=2."));
    CommonEvents::NotifyStagePrefail(StageAnalyticsParams(1, "", 1, 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GameEvents] stage close/prefail without prior stage start."));
    EXPECT_EQ(provider->sent.size(), 3u);
}

TEST_F(GameEventsTest, LeavingClosesTheSessionsAndOnlyTheSameLevelComparesStageCounts) {
    Start();
    int anyEvents = 0;
    Service()->OnAnyEventSent().Add([&] { ++anyEvents; });
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(2));
    CommonEvents::NotifyStageStart(StageAnalyticsParams(2, "", 1, 5));
    CommonEvents::NotifyStageContinue(StageAnalyticsParams(2, "", 1, 5));
    EXPECT_FALSE(log.Contains("still open")) << "only a second start warns of an open stage";
    // Leaving closes the level and its stage and forgets the count of 5, so the count of 2 in the
    // next level has nothing to be compared with.
    CommonEvents::NotifyLevelLeave(LevelAnalyticsParams(2));
    EXPECT_FALSE(Service()->IsLevelStarted());
    EXPECT_FALSE(Service()->IsStageStarted());
    EXPECT_FALSE(Service()->CachedStageCount());
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(3));
    CommonEvents::NotifyStageStart(StageAnalyticsParams(3, "", 1, 2));
    // The count drops from 2 to 1, but this report names level 4 while the count belongs to level
    // 3, so no decrease is logged. The stage opened for level 3 also satisfies the check for a
    // prior start.
    CommonEvents::NotifyStageFinish(StageAnalyticsParams(4, "", 1, 1));
    EXPECT_FALSE(log.Contains("stage_count decreased")) << "another level has its own count";
    EXPECT_FALSE(log.Contains("without prior"));
    // Two level starts, two stage starts, one continue, one leave and one finish make 7.
    EXPECT_EQ(anyEvents, 7) << "every level and stage report";
}

TEST_F(GameEventsTest, MilestonesOfNoneOrNegativeStepNeverNotify) {
    // A step of 0 means that no level is a milestone, so nothing is sent, yet both wins are stored
    // and 10 remains as the last.
    Start(EventsSequenceLogicSettings(0, 100));
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(5), true);
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(10), true);
    EXPECT_EQ(provider->Find("game_complete_level"), nullptr);
    EXPECT_EQ(Service()->LastNotifiedLevelCompleteValue(), 10);
}

TEST_F(GameEventsTest, ACoreProgressionFamilyHearsOnlyCompleteAndFail) {
    InstallModule();
    provider = InstallRecordingProvider("AppsFlyer");
    // Bound under the core interface alone, so the game ready and level start reports find no
    // receiver. A family that needs those must also be bound as IDeepGameEventsAnalytics.
    Quorlane::ServiceLocator().Bind<ICoreProgressionAnalytics>().AddInstance(
        std::make_shared<testing::RecordingCoreProgressionAnalytics>(provider));
    CommonEvents::NotifyGameReady();
    CommonEvents::NotifyLevelStart(LevelAnalyticsParams(1));
    CommonEvents::NotifyLevelCompleted(LevelAnalyticsParams(1), false);
    EXPECT_EQ(provider->Names(), (std::vector<std::string>{"game_fail_level"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Analytics] RecordingCoreProgressionAnalytics created"));
}

TEST_F(GameEventsTest, OlderFormsTurnTheirMapIntoCustomParametersForAll) {
    Start();
    // "level_number" clashes on purpose: the call passes level 6, so the 99 from the map has to
    // lose, while "mode" has no clash and is added.
    const JsonObject extra{{"mode", "hard"}, {"level_number", 99}};
    CommonEvents::NotifyLevelStart(6, "isl", &extra);
    CommonEvents::SendScreenAction("map", "open", 6, nullptr);
    const auto* start = provider->Find("game_start_level");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*start->properties.Find("mode"), JsonValue("hard"));
    EXPECT_EQ(*start->properties.Find("level_number"), JsonValue(6)) << "the system value wins";
    const auto* action = provider->Find("screen_action");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(*action->properties.Find("action"), JsonValue("open"));
    // Screen events carry the level as "level", not as the "level_number" used by level events.
    EXPECT_EQ(*action->properties.Find("level"), JsonValue(6));
}

TEST_F(GameEventsTest, EventDataNeverReplacesASystemValue) {
    Start();
    JsonObject properties{{"level_number", 1}};
    // Merges into the given object in place: "extra" is new and is added, while "level_number"
    // stays 1 and the rejected 2 appears only in the logged error.
    AbstractGameEventsAnalytics::MergeEventData(properties, JsonObject{{"level_number", 2}, {"extra", true}});
    EXPECT_EQ(properties, (JsonObject{{"level_number", 1}, {"extra", true}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[GameEventsAnalytics] Event data parameter 'level_number' conflicts with a system "
                             "parameter. Decision: keep system value '1'. Rejected Event data source value '2'."));
}

}  // namespace
}  // namespace sdk
