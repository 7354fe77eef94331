/*
 * Carries the game's level, stage and screen reports from the static entry to the provider
 * families. The entry finds the feature service, which tracks the open level and stage, warns
 * about stages out of order and passes the report on. A family drops event types its mask lacks,
 * fills in system values before the game's event data, and sends through its provider. Level
 * results also have to pass the milestone settings and, outside the legacy mode, be above the last
 * won level, which the service stores only after the families have run. Tutorial and rate-us
 * reports go to services of their own.
 */
#include "sdk/analytics/GameEventsAnalytics.h"

#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/AnalyticsValueText.h"
#include "sdk/analytics/PerformanceAnalytics.h"
#include "sdk/analytics/RateUsAnalytics.h"
#include "sdk/analytics/TutorialAnalytics.h"

#include "sdk/core/Quorlane.h"

#include "engine/platform/IPrefs.h"

#include <fmt/format.h>

namespace sdk {
namespace {

// True for an empty text too: like one of only whitespace, it has no other character to find.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

// A blank id falls back to the number: LevelId " " with LevelNumber 7 gives "7". An id with any
// visible character is returned as it is, spaces included.
std::string LevelAnalyticsParams::ResolvedLevelId() const {
    return IsBlank(LevelId) ? std::to_string(LevelNumber) : LevelId;
}

// The same fallback as for levels, so the stage and level events of one level carry the same id
// when given the same number and id.
std::string StageAnalyticsParams::ResolvedLevelId() const {
    return IsBlank(LevelId) ? std::to_string(LevelNumber) : LevelId;
}

// --- feature service ---------------------------------------------------------------------------

GameEventsAnalyticsService::GameEventsAnalyticsService()
    : _legacy(AnalyticsSettings::DoesInstanceExist() && AnalyticsSettings::Instance()._useLegacyEventSystem) {}

int GameEventsAnalyticsService::LastNotifiedLevelCompleteValue() {
    // -1 marks a value not read yet. The first call loads it from the prefs, with 0 as the
    // default, so level 1 counts as above the last win when nothing is stored. Later calls use the
    // copy in memory.
    if (_lastNotifiedLevel == -1) _lastNotifiedLevel = Quorlane::Prefs().GetInt(LastNotifiedLevelKey, 0);
    return _lastNotifiedLevel;
}

// Touches no level or stage state and does not invoke _onAnyEventSent, unlike the level and stage
// reports.
void GameEventsAnalyticsService::NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyGameReady(data, custom);
    // The performance service is optional. Its observation starts after the families have been
    // told that the game is ready.
    if (auto performance = Quorlane::ServiceLocator().Resolve<IPerformanceAnalyticsService>())
        performance->StartObservation();
}

// Used by both start and continue. It also drops whatever stage the previous level left open, so
// the first stage of this level does not warn about an open one and its stage count has no old
// value to be compared with.
void GameEventsAnalyticsService::OpenLevel(const LevelAnalyticsParams& params) {
    _levelStarted = true;
    _levelNumber = params.LevelNumber;
    _levelId = params.LevelId;
    _stageStarted = false;
    _stageNumber.reset();
    _stageCount.reset();
    _stageCountLevel.reset();
    _stageId.clear();
}

// Runs when a level is completed, failed or left. A stage opened after that logs a warning until a
// level is started or continued.
void GameEventsAnalyticsService::ClearSessions() {
    _levelStarted = false;
    _levelNumber.reset();
    _levelId.clear();
    _stageStarted = false;
    _stageNumber.reset();
    _stageCount.reset();
    _stageCountLevel.reset();
    _stageId.clear();
}

void GameEventsAnalyticsService::NotifyLevelStart(const LevelAnalyticsParams* params, const EventData* data,
                                                  const AnalyticsEventCustomParameters* custom) {
    // Null params end the call at once: the open level stays as it was, no family is called and
    // _onAnyEventSent is not invoked.
    if (!params) return;
    // The session is opened before the families run, while the closing reports clear it after
    // them, so during either the service still holds the open level.
    OpenLevel(*params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyLevelStart(*params, data, custom);
    // Invoked once per report, however many families took it, even none.
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyLevelContinue(const LevelAnalyticsParams* params, const EventData* data,
                                                     const AnalyticsEventCustomParameters* custom) {
    if (!params) return;
    // A continued level opens a session just as a started one does, so its stages do not warn
    // about a missing level start.
    OpenLevel(*params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyLevelContinue(*params, data, custom);
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed,
                                                      const EventData* data,
                                                      const AnalyticsEventCustomParameters* custom) {
    // The families must run before the win is stored, because ShouldSendLevelCompleted compares
    // with the stored level. With 5 stored, a win of 6 is sent and then stored; stored first, the
    // check would be 6 < 6 and the event would be lost.
    for (auto& family : CollectFamilies<ICoreProgressionAnalytics>())
        family->NotifyLevelCompleted(params, completed, data, custom);
    // Every win is stored, a lower level too: the value follows the last win.
    if (completed && params.LevelNumber != LastNotifiedLevelCompleteValue()) {
        // Memory and prefs change together, so the cached value stays in step. After 6, a replayed
        // win of 3 stores 3, and the next win of 4 is then sent as a new one.
        _lastNotifiedLevel = params.LevelNumber;
        Quorlane::Prefs().SetInt(LastNotifiedLevelKey, params.LevelNumber);
    }
    // A loss ends the session as well, so a retry has to report a start or continue before its
    // stages, or they log a warning.
    ClearSessions();
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyLevelLeave(const LevelAnalyticsParams& params, const EventData* data,
                                                  const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyLevelLeave(params, data, custom);
    // Leaving closes the level and its stage but does not touch the stored last win.
    ClearSessions();
    _onAnyEventSent.Invoke();
}

// A prefail is not an end: level and stage stay open, so a later completion or further stages find
// them unchanged.
void GameEventsAnalyticsService::NotifyLevelPrefail(const LevelAnalyticsParams& params, const EventData* data,
                                                    const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyLevelPrefail(params, data, custom);
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::CheckStageCount(const StageAnalyticsParams& params) {
    // Counts are compared only within one level. Level 3 going from 5 stages to 4 warns; level 4
    // starting with 4 does not, and neither does a growing count. The first test also guards the
    // dereferences of _stageCount.
    if (_stageCount && _stageCountLevel == params.LevelNumber && params.StageCount < *_stageCount) {
        Quorlane::Logger().LogWarning(
            fmt::format("[GameEvents] stage_count decreased within level: previous={0}, current={1}.", *_stageCount,
                        params.StageCount));
    }
}

// The checks only log; the report is sent whatever they find.
void GameEventsAnalyticsService::ValidateStageOpening(const StageAnalyticsParams& params, bool isStart) {
    if (!_levelStarted) {
        Quorlane::Logger().LogWarning(std::string("[GameEvents] ") +
                                      (isStart ? "game_stage_start" : "game_continue_stage") +
                                      " without prior level start.");
    }
    // Only a start is checked against an open stage, as a continue may well come while its stage
    // is still open.
    if (isStart && _stageStarted)
        Quorlane::Logger().LogWarning("[GameEvents] game_stage_start while previous stage is still open.");
    CheckStageCount(params);
}

// Shared by finish and prefail, which both expect an open stage. It changes no state, so the
// callers decide whether the stage ends.
void GameEventsAnalyticsService::ValidateStageClosing(const StageAnalyticsParams& params) {
    if (!_stageStarted) Quorlane::Logger().LogWarning("[GameEvents] stage close/prefail without prior stage start.");
    CheckStageCount(params);
}

void GameEventsAnalyticsService::OpenStage(const StageAnalyticsParams& params) {
    _stageStarted = true;
    _stageNumber = params.StageNumber;
    _stageCount = params.StageCount;
    // The level is kept next to the count because CheckStageCount needs to know which level the
    // count belongs to.
    _stageCountLevel = params.LevelNumber;
    _stageId = params.StageId;
}

void GameEventsAnalyticsService::NotifyStageStart(const StageAnalyticsParams& params, const EventData* data,
                                                  const AnalyticsEventCustomParameters* custom) {
    // Must come before OpenStage, which overwrites the flag, the count and the level that the
    // checks read.
    ValidateStageOpening(params, true);
    OpenStage(params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyStageStart(params, data, custom);
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyStageContinue(const StageAnalyticsParams& params, const EventData* data,
                                                     const AnalyticsEventCustomParameters* custom) {
    ValidateStageOpening(params, false);
    OpenStage(params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyStageContinue(params, data, custom);
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyStageFinish(const StageAnalyticsParams& params, const EventData* data,
                                                   const AnalyticsEventCustomParameters* custom) {
    ValidateStageClosing(params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyStageFinish(params, data, custom);
    // The stage count and its level are kept on purpose, so the next stage of the same level can
    // still be checked against them. Opening or ending a level clears them.
    _stageStarted = false;
    _stageNumber.reset();
    _stageId.clear();
    _onAnyEventSent.Invoke();
}

void GameEventsAnalyticsService::NotifyStagePrefail(const StageAnalyticsParams& params, const EventData* data,
                                                    const AnalyticsEventCustomParameters* custom) {
    // Checked like a finish, but the stage is left open, so a finish or a continue can follow.
    ValidateStageClosing(params);
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>()) family->NotifyStagePrefail(params, data, custom);
    _onAnyEventSent.Invoke();
}

// Screen reports are independent of the level session: they neither read nor change it, and they
// do not invoke _onAnyEventSent. The level is what the caller passes, or none.
void GameEventsAnalyticsService::SendScreenShow(const std::string& screen, std::optional<int> level,
                                                const EventData* data, const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>())
        family->SendScreenShow(screen, level, data, custom);
}

void GameEventsAnalyticsService::SendScreenAction(const std::string& screen, const std::string& action,
                                                  std::optional<int> level, const EventData* data,
                                                  const AnalyticsEventCustomParameters* custom) {
    for (auto& family : CollectFamilies<IDeepGameEventsAnalytics>())
        family->SendScreenAction(screen, action, level, data, custom);
}

// --- family base -------------------------------------------------------------------------------

AbstractGameEventsAnalytics::AbstractGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                                         std::shared_ptr<IAnalytics> service, std::string_view typeName,
                                                         std::optional<EventsSequenceLogicSettings> settings,
                                                         GameEventsConstants constants)
    : _featureService(std::move(featureService)),
      _service(std::move(service)),
      _constants(std::move(constants)),
      _settings(std::move(settings)),
      _customBuffer(MakeProperties()) {
    Quorlane::Logger().LogInfo(fmt::format("[Analytics] {0} created", typeName));
}

// In the legacy mode repeated and lower levels are reported too. Without a feature service this is
// false, and ShouldSendLevelCompleted then refuses the event.
bool AbstractGameEventsAnalytics::IgnoreLastNotifiedLevelCompleteValue() const {
    return _featureService && _featureService->IsLegacyEventSystemEnabled();
}

std::string AbstractGameEventsAnalytics::GetLevelCompleteEventName(const LevelAnalyticsParams&, bool completed) const {
    return completed ? _constants.LevelCompleteEventName : _constants.LevelFailEventName;
}

void AbstractGameEventsAnalytics::NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed,
                                                       const EventData* data,
                                                       const AnalyticsEventCustomParameters* custom) {
    const GameEventsMask type = completed ? GameEventsMask::LevelComplete : GameEventsMask::LevelFail;
    // A provider that does not support this kind of result gets nothing, and its hooks are not run
    // either.
    if (!HasAll(SupportedEvents(), type)) return;
    // This hook runs for each supported result, even one the next line refuses.
    // BeforeFillEventData runs only when the event goes on to be sent.
    BeforeProcessEvent(type, params.LevelNumber, std::nullopt, {});
    if (!ShouldSendLevelCompleted(params.LevelNumber)) return;
    BeforeFillEventData(type, params.LevelNumber, std::nullopt, {});
    auto properties = MakeProperties();
    FillLevelCompletedEventData(*properties, params, completed, data);
    SendLevelCompletedEvent(GetLevelCompleteEventName(params, completed), std::move(properties), custom, params,
                            completed);
    AfterSend(type);
}

void AbstractGameEventsAnalytics::SendLevelCompletedEvent(const std::string& name, EventProperties properties,
                                                          const AnalyticsEventCustomParameters* custom,
                                                          const LevelAnalyticsParams&, bool completed) {
    // A win and a loss are separate event types, so each is asked on its own whether it has to be
    // forced.
    SendAnalyticsEvent(name, std::move(properties), custom,
                       IsForceSend(completed ? GameEventsMask::LevelComplete : GameEventsMask::LevelFail));
}

bool AbstractGameEventsAnalytics::ShouldSendLevelCompleted(int levelNumber) {
    // The milestone check comes first and holds in the legacy mode too, which skips only the
    // comparison with the last win.
    if (!IsShouldNotify(levelNumber)) return false;
    if (IgnoreLastNotifiedLevelCompleteValue()) return true;
    // The level must be strictly above the last win. With 5 stored, losing level 6 is sent each
    // time, because a loss stores nothing, while a win or loss of level 5 is not sent.
    return _featureService && _featureService->LastNotifiedLevelCompleteValue() < levelNumber;
}

bool AbstractGameEventsAnalytics::IsShouldNotify(int levelNumber) const {
    // Without settings there are no milestones and each level passes.
    if (!_settings) return true;
    return _settings->IsShouldNotify(levelNumber);
}

void AbstractGameEventsAnalytics::SendAnalyticsEvent(const std::string& name, EventProperties properties,
                                                     const AnalyticsEventCustomParameters* custom, bool force) {
    if (!_service) return;
    // Custom parameters are not merged into the properties here: they go to SendEvent as a
    // separate argument, null when there are none. They are resolved by the provider's name, so
    // this needs a service.
    EventProperties resolved = custom ? custom->ResolveFor(_service->ServiceName(), _customBuffer) : nullptr;
    _service->SendEvent(name, std::move(properties), resolved, force);
}

void AbstractGameEventsAnalytics::AddLevelIdentityProperties(JsonObject& properties,
                                                             const LevelAnalyticsParams& params) const {
    properties.Set(_constants.LevelNumberParameter, params.LevelNumber);
    // The resolved id is used, so a blank LevelId goes out as the level number in text form.
    properties.Set(_constants.LevelIdParameter, params.ResolvedLevelId());
}

void AbstractGameEventsAnalytics::AddStageIdentityProperties(JsonObject& properties,
                                                             const StageAnalyticsParams& params) const {
    properties.Set(_constants.LevelNumberParameter, params.LevelNumber);
    properties.Set(_constants.LevelIdParameter, params.ResolvedLevelId());
    properties.Set(_constants.StageNumberParameter, params.StageNumber);
    properties.Set(_constants.StageCountParameter, params.StageCount);
    // A stage id has no fallback like that of the level id: when it is empty, the property is left
    // out.
    if (!params.StageId.empty()) properties.Set(_constants.StageIdParameter, params.StageId);
}

void AbstractGameEventsAnalytics::AttachBalance(JsonObject& properties) const {
    // A balance already in the properties wins, so calling this again on the same object changes
    // nothing.
    if (properties.Contains("balance")) return;
    const CurrenciesBalance balance = GetCachedBalance();
    if (balance.empty()) return;
    JsonObject copy;
    for (const auto& [currency, amount] : balance) copy.Set(currency, amount);
    properties.Set("balance", std::move(copy));
}

// Accepts null and then starts a new object, so the result can be used without a check. A given
// object is changed in place.
EventProperties AbstractGameEventsAnalytics::GetPropertiesWithBalance(EventProperties properties) const {
    if (!properties) properties = MakeProperties();
    AttachBalance(*properties);
    return properties;
}

// The value already present wins, so system values must be set before any merge. If the level
// number is 7 and the event data has 9 under the same key, 7 stays and the 9 is only logged. The
// label tells the two sources apart in that log.
void AbstractGameEventsAnalytics::Merge(JsonObject& properties, const JsonObject& source, std::string_view label) {
    for (const auto& [key, value] : source) {
        if (const JsonValue* existing = properties.Find(key)) {
            Quorlane::Logger().LogError([&] {
                return fmt::format(
                    "[GameEventsAnalytics] {} parameter '{}' conflicts with a system parameter. Decision: keep "
                    "system value '{}'. Rejected {} source value '{}'.",
                    label, key, AnalyticsValueText(*existing), label, AnalyticsValueText(value));
            });
            continue;
        }
        properties.Set(key, value);
    }
}

void AbstractGameEventsAnalytics::MergeCustomParams(JsonObject& properties, const JsonObject& custom) {
    Merge(properties, custom, "Custom");
}

void AbstractGameEventsAnalytics::MergeEventData(JsonObject& properties, const JsonObject& data) {
    Merge(properties, data, "Event data");
}

void CoreProgressionAnalytics::FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params,
                                                           bool, const EventData* data) {
    // Only the level's number and id are set here, without time or progress, which the deep family
    // adds. The event data comes last so that it cannot replace them.
    AddLevelIdentityProperties(properties, params);
    if (data) MergeEventData(properties, *data);
}

// --- deep family -------------------------------------------------------------------------------

std::string DeepGameEventsAnalytics::GetEventName(GameEventsMask type) const {
    const GameEventsConstants& c = Constants();
    // Expects a single flag. A combination of flags matches none of these cases and gives an empty
    // name.
    switch (type) {
        case GameEventsMask::GameReady:
            return c.GameReadyEventName;
        case GameEventsMask::LevelStart:
            return c.LevelStartEventName;
        case GameEventsMask::LevelContinue:
            return c.LevelContinueEventName;
        case GameEventsMask::LevelComplete:
            return c.LevelCompleteEventName;
        case GameEventsMask::LevelFail:
            return c.LevelFailEventName;
        case GameEventsMask::LevelLeave:
            return c.LevelLeaveEventName;
        case GameEventsMask::LevelPrefail:
            return c.LevelPrefailEventName;
        case GameEventsMask::StageStart:
            return c.StageStartEventName;
        case GameEventsMask::StageFinish:
            return c.StageFinishEventName;
        case GameEventsMask::StagePrefail:
            return c.StagePrefailEventName;
        case GameEventsMask::StageContinue:
            return c.StageContinueEventName;
        case GameEventsMask::ScreenShow:
            return c.ScreenShowEventName;
        case GameEventsMask::ScreenAction:
            return c.ScreenActionEventName;
        default:
            return {};
    }
}

// The common path of the deep reports. The fill function is called before this returns, so the
// callers' lambdas may capture their arguments by reference. Level results do not come this way,
// as they need the milestone and last-level checks.
template <typename Fill>
void DeepGameEventsAnalytics::Report(GameEventsMask type, std::optional<int> level, std::optional<int> stage,
                                     const std::string& screen, const AnalyticsEventCustomParameters* custom,
                                     Fill&& fill) {
    if (!HasAll(SupportedEvents(), type)) return;
    // With no check between them, both hooks run for each supported report, and both run before
    // any property is set.
    BeforeProcessEvent(type, level, stage, screen);
    BeforeFillEventData(type, level, stage, screen);
    auto properties = MakeProperties();
    fill(*properties);
    SendAnalyticsEvent(GetEventName(type), std::move(properties), custom, IsForceSend(type));
    AfterSend(type);
}

void DeepGameEventsAnalytics::FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params,
                                                          bool completed, const EventData* data) {
    // Uses the filling of the other level events, so a result carries time and progress too when
    // they are given.
    FillLevelEventData(completed ? GameEventsMask::LevelComplete : GameEventsMask::LevelFail, properties, params, data);
}

void DeepGameEventsAnalytics::FillLevelEventData(GameEventsMask, JsonObject& properties,
                                                 const LevelAnalyticsParams& params, const EventData* data) {
    AddLevelIdentityProperties(properties, params);
    // An unset time or progress leaves its key out, while a value of 0 that was set is sent.
    if (params.TimeSeconds) properties.Set(Constants().TimeParameter, *params.TimeSeconds);
    if (params.Progress) properties.Set(Constants().ProgressParameter, *params.Progress);
    if (data) MergeEventData(properties, *data);
}

void DeepGameEventsAnalytics::FillStageEventData(GameEventsMask, JsonObject& properties,
                                                 const StageAnalyticsParams& params, const EventData* data) {
    AddStageIdentityProperties(properties, params);
    if (params.TimeSeconds) properties.Set(Constants().TimeParameter, *params.TimeSeconds);
    if (params.Progress) properties.Set(Constants().ProgressParameter, *params.Progress);
    if (params.ContinueCount) properties.Set(Constants().ContinueParameter, *params.ContinueCount);
    // Result is a plain string, so empty stands for not given; the optional fields above tell
    // unset from 0.
    if (!params.Result.empty()) properties.Set(Constants().ResultParameter, params.Result);
    if (data) MergeEventData(properties, *data);
}

void DeepGameEventsAnalytics::FillScreenEventData(GameEventsMask, JsonObject& properties, const std::string& screen,
                                                  const std::string* action, std::optional<int> level,
                                                  const EventData* data) {
    properties.Set(Constants().ScreenParameter, screen);
    // A null pointer marks a screen show, which has no action. An empty action text is still sent,
    // since only the pointer is tested.
    if (action) properties.Set(Constants().ActionParameter, *action);
    if (level) properties.Set(Constants().LevelParameter, *level);
    if (data) MergeEventData(properties, *data);
}

void DeepGameEventsAnalytics::NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) {
    // This event has no level, stage or screen, so its properties are just the event data, or an
    // empty object without any.
    Report(GameEventsMask::GameReady, std::nullopt, std::nullopt, {}, custom, [&](JsonObject& p) {
        if (data) MergeEventData(p, *data);
    });
}

// The level reports differ only in method name and event type, so one macro writes them all. The
// type appears twice, once for the mask check and event name and once for the filling, and the
// macro keeps the two equal.
#define MOWLAND_LEVEL_REPORT(Method, Type)                                                          \
    void DeepGameEventsAnalytics::Method(const LevelAnalyticsParams& params, const EventData* data, \
                                         const AnalyticsEventCustomParameters* custom) {            \
        Report(GameEventsMask::Type, params.LevelNumber, std::nullopt, {}, custom,                  \
               [&](JsonObject& p) { FillLevelEventData(GameEventsMask::Type, p, params, data); });  \
    }
// NotifyLevelCompleted is missing from this list because AbstractGameEventsAnalytics defines it
// with the extra checks.
MOWLAND_LEVEL_REPORT(NotifyLevelStart, LevelStart)
MOWLAND_LEVEL_REPORT(NotifyLevelContinue, LevelContinue)
MOWLAND_LEVEL_REPORT(NotifyLevelLeave, LevelLeave)
MOWLAND_LEVEL_REPORT(NotifyLevelPrefail, LevelPrefail)
#undef MOWLAND_LEVEL_REPORT

#define MOWLAND_STAGE_REPORT(Method, Type)                                                          \
    void DeepGameEventsAnalytics::Method(const StageAnalyticsParams& params, const EventData* data, \
                                         const AnalyticsEventCustomParameters* custom) {            \
        Report(GameEventsMask::Type, params.LevelNumber, params.StageNumber, {}, custom,            \
               [&](JsonObject& p) { FillStageEventData(GameEventsMask::Type, p, params, data); });  \
    }
MOWLAND_STAGE_REPORT(NotifyStageStart, StageStart)
MOWLAND_STAGE_REPORT(NotifyStageFinish, StageFinish)
MOWLAND_STAGE_REPORT(NotifyStagePrefail, StagePrefail)
MOWLAND_STAGE_REPORT(NotifyStageContinue, StageContinue)
#undef MOWLAND_STAGE_REPORT

void DeepGameEventsAnalytics::SendScreenShow(const std::string& screen, std::optional<int> level, const EventData* data,
                                             const AnalyticsEventCustomParameters* custom) {
    // The screen goes in twice: to Report for the hooks and to the lambda for the properties.
    Report(GameEventsMask::ScreenShow, level, std::nullopt, screen, custom,
           [&](JsonObject& p) { FillScreenEventData(GameEventsMask::ScreenShow, p, screen, nullptr, level, data); });
}

void DeepGameEventsAnalytics::SendScreenAction(const std::string& screen, const std::string& action,
                                               std::optional<int> level, const EventData* data,
                                               const AnalyticsEventCustomParameters* custom) {
    // The address of action is good here because the lambda runs inside Report, while the argument
    // is still alive.
    Report(GameEventsMask::ScreenAction, level, std::nullopt, screen, custom,
           [&](JsonObject& p) { FillScreenEventData(GameEventsMask::ScreenAction, p, screen, &action, level, data); });
}

// --- static entry ------------------------------------------------------------------------------

namespace {

// Weak: the locator owns the service, and a new SDK (tests) makes a new one. Kept only once
// found, so an early report does not silence the entry for the run.
template <Named T>
std::weak_ptr<T>& Kept() {
    // Each T gets a static of its own, so the game, tutorial and rate-us services are kept apart.
    static std::weak_ptr<T> service;
    return service;
}

template <Named T>
std::shared_ptr<T> Found() {
    // The kept service is returned as long as anything still owns it, even if the locator would
    // now give another one. Reset is what forces a new look.
    if (auto kept = Kept<T>().lock()) return kept;
    auto service = Quorlane::ServiceLocator().Resolve<T>();
    if (service) Kept<T>() = service;
    return service;
}

std::shared_ptr<IGameEventsAnalyticsService> Game() {
    return Found<IGameEventsAnalyticsService>();
}

std::optional<AnalyticsEventCustomParameters> ForAll(const JsonObject* extra) {
    // Null stays "no custom parameters". Any object, an empty one too, is wrapped and addressed to
    // all the analytics services.
    if (!extra) return std::nullopt;
    AnalyticsEventCustomParameters custom;
    custom.Add(*extra, AnalyticsServicesMask::All);
    return custom;
}

// The pointer leads into the optional and is good only while that lives, so the callers keep it in
// a local for the whole call.
const AnalyticsEventCustomParameters* Ptr(const std::optional<AnalyticsEventCustomParameters>& custom) {
    return custom ? &*custom : nullptr;
}

}  // namespace

// Each service type kept through Found needs a line here, or a test would go on with the service
// of an earlier SDK.
void CommonEvents::Reset() {
    Kept<IGameEventsAnalyticsService>().reset();
    Kept<ITutorialAnalyticsService>().reset();
    Kept<IRateUsAnalyticsService>().reset();
}

void CommonEvents::NotifyGameReady(const AnalyticsEventCustomParameters* custom) {
    // With no service installed the report is dropped without a log. The null is the event data,
    // which this entry does not offer; only direct callers of the service can pass it.
    if (auto s = Game()) s->NotifyGameReady(nullptr, custom);
}

void CommonEvents::NotifyLevelStart(const LevelAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) {
    // The service takes a pointer, but from here it is not null, so its null check does not come
    // into play.
    if (auto s = Game()) s->NotifyLevelStart(&params, nullptr, custom);
}

void CommonEvents::NotifyLevelContinue(const LevelAnalyticsParams& params,
                                       const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyLevelContinue(&params, nullptr, custom);
}

void CommonEvents::NotifyLevelCompleted(const LevelAnalyticsParams& params, bool isWin,
                                        const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyLevelCompleted(params, isWin, nullptr, custom);
}

void CommonEvents::NotifyLevelLeave(const LevelAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyLevelLeave(params, nullptr, custom);
}

void CommonEvents::NotifyLevelPrefail(const LevelAnalyticsParams& params,
                                      const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyLevelPrefail(params, nullptr, custom);
}

void CommonEvents::NotifyStageStart(const StageAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyStageStart(params, nullptr, custom);
}

void CommonEvents::NotifyStageFinish(const StageAnalyticsParams& params, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyStageFinish(params, nullptr, custom);
}

void CommonEvents::NotifyStagePrefail(const StageAnalyticsParams& params,
                                      const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyStagePrefail(params, nullptr, custom);
}

void CommonEvents::NotifyStageContinue(const StageAnalyticsParams& params,
                                       const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->NotifyStageContinue(params, nullptr, custom);
}

void CommonEvents::SendScreenShow(const std::string& screen, std::optional<int> level,
                                  const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->SendScreenShow(screen, level, nullptr, custom);
}

void CommonEvents::SendScreenAction(const std::string& screen, const std::string& action, std::optional<int> level,
                                    const AnalyticsEventCustomParameters* custom) {
    if (auto s = Game()) s->SendScreenAction(screen, action, level, nullptr, custom);
}

void CommonEvents::NotifyTutorialStepCompleted(const std::string& step, const AnalyticsEventCustomParameters* custom) {
    // Goes straight to the tutorial service and leaves the level and stage session alone.
    if (auto s = Found<ITutorialAnalyticsService>()) s->NotifyTutorialStepCompleted(step, custom);
}

void CommonEvents::NotifyTutorialStepSkipped(const std::string& step, const AnalyticsEventCustomParameters* custom) {
    if (auto s = Found<ITutorialAnalyticsService>()) s->NotifyTutorialStepSkipped(step, custom);
}

void CommonEvents::NotifyRateUs(const std::string& placement, const std::string& rateResult,
                                const AnalyticsEventCustomParameters* custom) {
    // The rate-us service is looked up by itself, so this works whether or not the game events
    // service is installed.
    if (auto s = Found<IRateUsAnalyticsService>()) s->NotifyRateUs(placement, rateResult, custom);
}

void CommonEvents::NotifyLevelStart(int level, const std::string& levelId, const JsonObject* extra) {
    const auto custom = ForAll(extra);
    // The params object picks the other overload, so this does not call itself. An empty levelId
    // will do, as ResolvedLevelId falls back to the number.
    NotifyLevelStart(LevelAnalyticsParams(level, levelId), Ptr(custom));
}

void CommonEvents::NotifyLevelContinue(int level, const std::string& levelId, const JsonObject* extra) {
    const auto custom = ForAll(extra);
    NotifyLevelContinue(LevelAnalyticsParams(level, levelId), Ptr(custom));
}

void CommonEvents::NotifyLevelCompleted(int level, const std::string& levelId, bool completed,
                                        const JsonObject* extra) {
    const auto custom = ForAll(extra);
    // From here it takes the same way as the full form, so the last-win rule applies to this short
    // call too.
    NotifyLevelCompleted(LevelAnalyticsParams(level, levelId), completed, Ptr(custom));
}

void CommonEvents::SendScreenShow(const std::string& screen, int level, const JsonObject* extra) {
    const auto custom = ForAll(extra);
    // The level is set in any case here, so 0 is sent as 0. A screen without a level needs the
    // optional overload.
    SendScreenShow(screen, std::optional<int>(level), Ptr(custom));
}

void CommonEvents::SendScreenAction(const std::string& screen, const std::string& action, int level,
                                    const JsonObject* extra) {
    const auto custom = ForAll(extra);
    // As with SendScreenShow, the int is wrapped as a level that is present, and the extra values
    // reach all services as custom parameters, not as event data.
    SendScreenAction(screen, action, std::optional<int>(level), Ptr(custom));
}

}  // namespace sdk
