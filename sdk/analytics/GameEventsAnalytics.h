/*
 * Carries a progression report from a static call on `CommonEvents` to the provider objects
 * derived from `AbstractGameEventsAnalytics`. In between sits the feature service, whose level and
 * stage session is shared state that the family objects reach through their pointer to it. Level
 * completion has a contract of its own, and the remaining events have a wider one, so a provider
 * can implement just the first. `GameEventsMask` gives each kind of event one bit, and a family
 * object states with it which kinds it takes. Event data and custom parameters travel beside the
 * params as separate pointers, and either may be null.
 */
#pragma once
// Progression reports (game ready, levels, stages, screens): the game's static entry
// `CommonEvents`, the feature service that keeps the level and stage session and the last
// completed level, and the family bases the providers derive their game-events objects from.

#include "sdk/analytics/AnalyticsFamily.h"
#include "sdk/analytics/EconomicsAnalytics.h"
#include "sdk/analytics/EventsSequenceLogicSettings.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// Time and progress are optionals so that "not given" stays distinct from a real 0: a level
// finished at 0 percent can be reported as such, while an untouched field is empty.
struct LevelAnalyticsParams {
    // Explicit, so a bare int never turns into params unnoticed. `LevelId` stays empty here, which
    // makes `ResolvedLevelId()` fall back to the number: level 7 gives "7".
    explicit LevelAnalyticsParams(int levelNumber) : LevelNumber(levelNumber) {}
    LevelAnalyticsParams(int levelNumber, std::string levelId)
        : LevelNumber(levelNumber), LevelId(std::move(levelId)) {}

    // Returns the same object, so calls chain:
    // `LevelAnalyticsParams(5).WithTime(40).WithProgress(80)`. Such a chain on a temporary can be
    // passed straight to a call, but a reference kept to its result dangles once the full
    // expression ends. The value is stored as given, with no range check.
    LevelAnalyticsParams& WithTime(int seconds) {
        TimeSeconds = seconds;
        return *this;
    }
    LevelAnalyticsParams& WithProgress(int percent) {
        Progress = percent;
        return *this;
    }
    // The id, or the number's text when the id is empty or blank.
    std::string ResolvedLevelId() const;

    int LevelNumber = 0;
    std::string LevelId;
    std::optional<int> TimeSeconds;
    std::optional<int> Progress;
};

// Level and stage position are required by the constructor, and everything else is added through
// the `With` calls. The numeric extras are optionals, but `StageId` and `Result` are plain
// strings, so unset and set to "" look the same to a reader.
struct StageAnalyticsParams {
    // `stageNumber` and `stageCount` are neighbouring ints, so swapping them compiles silently.
    // Stage 2 of 5 is (…, 2, 5). Nothing here checks that the number lies within the count.
    StageAnalyticsParams(int levelNumber, std::string levelId, int stageNumber, int stageCount)
        : LevelNumber(levelNumber), LevelId(std::move(levelId)), StageNumber(stageNumber), StageCount(stageCount) {}

    // Taken by value and moved, so a temporary string is handed over without a copy and the params
    // own their text whatever happens to the caller's string.
    StageAnalyticsParams& WithStageId(std::string id) {
        StageId = std::move(id);
        return *this;
    }
    StageAnalyticsParams& WithTime(int seconds) {
        TimeSeconds = seconds;
        return *this;
    }
    StageAnalyticsParams& WithProgress(int percent) {
        Progress = percent;
        return *this;
    }
    // Calling this with 0 stores a present 0, which differs from never calling it.
    StageAnalyticsParams& WithContinue(int count) {
        ContinueCount = count;
        return *this;
    }
    StageAnalyticsParams& WithResult(std::string result) {
        Result = std::move(result);
        return *this;
    }
    std::string ResolvedLevelId() const;

    int LevelNumber = 0;
    std::string LevelId;
    int StageNumber = 0;
    int StageCount = 0;
    std::string StageId;
    std::optional<int> TimeSeconds;
    std::optional<int> Progress;
    std::optional<int> ContinueCount;
    std::string Result;
};

// Each event kind is a single bit, so kinds can be combined and tested together. The values double
// from 1 to 4096. A new kind needs the next free bit, 8192, and `All` has to grow with it.
enum class GameEventsMask : int {
    None = 0,
    GameReady = 1,
    LevelStart = 2,
    LevelContinue = 4,
    LevelComplete = 8,
    LevelFail = 16,
    LevelLeave = 32,
    LevelPrefail = 64,
    StageStart = 128,
    StageFinish = 256,
    StagePrefail = 512,
    StageContinue = 1024,
    ScreenShow = 2048,
    ScreenAction = 4096,
    // Sum of the thirteen bits above: 2^13 - 1 = 8191. It is written as a number, so it doesn't
    // follow when a bit is added; with 8192 added it would have to be 16383, or the new kind would
    // fail `HasAll(All, kind)`.
    All = 8191,
};

// A scoped enum has no built-in `|`, hence the round trip through int. `LevelComplete | LevelFail`
// is 8 | 16 = 24. Being constexpr, it also works in constant expressions.
constexpr GameEventsMask operator|(GameEventsMask a, GameEventsMask b) {
    return static_cast<GameEventsMask>(static_cast<int>(a) | static_cast<int>(b));
}
// Every bit of `type` is in `mask`.
constexpr bool HasAll(GameEventsMask mask, GameEventsMask type) {
    // Compares with `type` instead of testing for non-zero, so a partial overlap fails. With mask
    // 24 (complete and fail), type 8 gives 8 and passes, while type 12 (continue and complete)
    // also gives 8 and fails. `None` passes against any mask, since 0 == 0.
    return (static_cast<int>(mask) & static_cast<int>(type)) == static_cast<int>(type);
}

// Event and parameter names; a provider may hand its family its own set.
struct GameEventsConstants {
    // The defaults sit on the members, so a provider can default-construct the set and replace
    // just the names that differ.
    std::string GameReadyEventName = "game_ready";
    std::string LevelStartEventName = "game_start_level";
    std::string LevelContinueEventName = "game_continue_level";
    std::string LevelCompleteEventName = "game_complete_level";
    std::string LevelFailEventName = "game_fail_level";
    std::string LevelLeaveEventName = "game_leave_level";
    std::string LevelPrefailEventName = "game_prefail_level";
    std::string StageStartEventName = "game_stage_start";
    std::string StageFinishEventName = "game_stage_finish";
    // Word order isn't uniform: stage start is `game_stage_start`, but stage prefail is
    // `game_prefail_stage`. A name therefore can't be assembled from its parts and has to be read
    // from its field.
    std::string StagePrefailEventName = "game_prefail_stage";
    std::string StageContinueEventName = "game_continue_stage";
    std::string ScreenShowEventName = "screen_show";
    std::string ScreenActionEventName = "screen_action";
    std::string TimeSinceStartupParameter = "time_since_startup";
    // A separate key from `LevelNumberParameter` below. An object can hold both "level" and
    // "level_number", and writing one doesn't replace the other.
    std::string LevelParameter = "level";
    std::string LevelNumberParameter = "level_number";
    std::string LevelIdParameter = "level_id";
    std::string StageNumberParameter = "stage_number";
    std::string StageIdParameter = "stage_id";
    std::string StageCountParameter = "stage_count";
    std::string ResultParameter = "result";
    std::string TimeParameter = "time";
    std::string ProgressParameter = "progress";
    std::string ContinueParameter = "continue";
    std::string ScreenParameter = "screen";
    std::string ActionParameter = "action";
};

using EventData = JsonObject;

// The narrow contract: win and loss arrive through one method and are told apart by `completed`,
// so an implementer has to handle both values.
class ICoreProgressionAnalytics {
public:
    virtual ~ICoreProgressionAnalytics() = default;
    virtual void NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed, const EventData* data,
                                      const AnalyticsEventCustomParameters* custom) = 0;
};

// Leaves out level completion, which stays in `ICoreProgressionAnalytics`. The two interfaces
// don't inherit from each other, so an object that wants every event implements both, as
// `DeepGameEventsAnalytics` does.
class IDeepGameEventsAnalytics {
public:
    virtual ~IDeepGameEventsAnalytics() = default;
    virtual void NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelStart(const LevelAnalyticsParams& params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelContinue(const LevelAnalyticsParams& params, const EventData* data,
                                     const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelLeave(const LevelAnalyticsParams& params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelPrefail(const LevelAnalyticsParams& params, const EventData* data,
                                    const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageStart(const StageAnalyticsParams& params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageFinish(const StageAnalyticsParams& params, const EventData* data,
                                   const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStagePrefail(const StageAnalyticsParams& params, const EventData* data,
                                    const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageContinue(const StageAnalyticsParams& params, const EventData* data,
                                     const AnalyticsEventCustomParameters* custom) = 0;
    // `level` is optional because a screen may be shown outside any level. An empty value means
    // that no level was given and must not be read as level 0.
    virtual void SendScreenShow(const std::string& screen, std::optional<int> level, const EventData* data,
                                const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SendScreenAction(const std::string& screen, const std::string& action, std::optional<int> level,
                                  const EventData* data, const AnalyticsEventCustomParameters* custom) = 0;
};

}  // namespace sdk

// The macros are used at global scope with fully qualified names, so the namespace closes before
// them and reopens after.
QUORLANE_TYPE(sdk::ICoreProgressionAnalytics);
QUORLANE_TYPE(sdk::IDeepGameEventsAnalytics);

namespace sdk {

// Level start and level continue take their params by pointer, so an implementer must handle null
// there. The other level and stage reports take a reference and so require params.
class IGameEventsAnalyticsService {
public:
    virtual ~IGameEventsAnalyticsService() = default;
    // Hands out the event itself and not a copy, so handlers are attached to the one that the
    // service owns.
    virtual Event<>& OnAnyEventSent() = 0;
    virtual bool IsLegacyEventSystemEnabled() const = 0;
    // Not const, unlike the queries around it, so it can't be called through a pointer or
    // reference to a const service.
    virtual int LastNotifiedLevelCompleteValue() = 0;
    virtual bool IsLevelStarted() const = 0;
    virtual bool IsStageStarted() const = 0;
    // Empty when no number is cached. Test it before reading, since 0 can be a real level number
    // and no sentinel is used.
    virtual std::optional<int> CachedLevelNumber() const = 0;
    virtual std::optional<int> CachedStageNumber() const = 0;
    virtual std::optional<int> CachedStageCount() const = 0;
    virtual void NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelStart(const LevelAnalyticsParams* params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelContinue(const LevelAnalyticsParams* params, const EventData* data,
                                     const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed, const EventData* data,
                                      const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelLeave(const LevelAnalyticsParams& params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyLevelPrefail(const LevelAnalyticsParams& params, const EventData* data,
                                    const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageStart(const StageAnalyticsParams& params, const EventData* data,
                                  const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageFinish(const StageAnalyticsParams& params, const EventData* data,
                                   const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStagePrefail(const StageAnalyticsParams& params, const EventData* data,
                                    const AnalyticsEventCustomParameters* custom) = 0;
    virtual void NotifyStageContinue(const StageAnalyticsParams& params, const EventData* data,
                                     const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SendScreenShow(const std::string& screen, std::optional<int> level, const EventData* data,
                                const AnalyticsEventCustomParameters* custom) = 0;
    virtual void SendScreenAction(const std::string& screen, const std::string& action, std::optional<int> level,
                                  const EventData* data, const AnalyticsEventCustomParameters* custom) = 0;

    // The plain-value forms wrap the level into params.
    void NotifyLevelStart(int level, const std::string& levelId, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) {
        // The params live on this stack frame, and their address is valid only during the call
        // below. An implementation that needs the level later has to copy the values and not keep
        // the pointer.
        LevelAnalyticsParams params(level, levelId);
        // Three arguments with a pointer first select the virtual overload, so this lands in the
        // implementing class and doesn't call itself again.
        NotifyLevelStart(&params, data, custom);
    }
    void NotifyLevelContinue(int level, const std::string& levelId, const EventData* data,
                             const AnalyticsEventCustomParameters* custom) {
        LevelAnalyticsParams params(level, levelId);
        NotifyLevelContinue(&params, data, custom);
    }
    void NotifyLevelCompleted(int level, const std::string& levelId, bool completed, const EventData* data,
                              const AnalyticsEventCustomParameters* custom) {
        // The temporary binds to a const reference and lives until the call returns, so the same
        // rule holds: copy what must outlast the report.
        NotifyLevelCompleted(LevelAnalyticsParams(level, levelId), completed, data, custom);
    }
};

class GameEventsAnalyticsService final : public IGameEventsAnalyticsService {
public:
    static constexpr std::string_view LastNotifiedLevelKey = "CurrentNotifiedLevelCompleteKey";

    // Reads the legacy switch from the analytics settings asset (off without one).
    GameEventsAnalyticsService();

    // The reference points at a member, so it must not be used after the service is destroyed.
    Event<>& OnAnyEventSent() override { return _onAnyEventSent; }
    bool IsLegacyEventSystemEnabled() const override { return _legacy; }
    // The one query that isn't a plain inline read of a field.
    int LastNotifiedLevelCompleteValue() override;
    bool IsLevelStarted() const override { return _levelStarted; }
    bool IsStageStarted() const override { return _stageStarted; }
    std::optional<int> CachedLevelNumber() const override { return _levelNumber; }
    std::optional<int> CachedStageNumber() const override { return _stageNumber; }
    std::optional<int> CachedStageCount() const override { return _stageCount; }

    using IGameEventsAnalyticsService::NotifyLevelCompleted;
    using IGameEventsAnalyticsService::NotifyLevelContinue;
    using IGameEventsAnalyticsService::NotifyLevelStart;
    void NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) override;
    // The using-declarations above are needed because overriding a name hides all the base
    // overloads of that name. Without them, `NotifyLevelStart(3, "3", nullptr, nullptr)` would
    // compile through the interface but not on this class.
    void NotifyLevelStart(const LevelAnalyticsParams* params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelContinue(const LevelAnalyticsParams* params, const EventData* data,
                             const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed, const EventData* data,
                              const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelLeave(const LevelAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelPrefail(const LevelAnalyticsParams& params, const EventData* data,
                            const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageStart(const StageAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageFinish(const StageAnalyticsParams& params, const EventData* data,
                           const AnalyticsEventCustomParameters* custom) override;
    void NotifyStagePrefail(const StageAnalyticsParams& params, const EventData* data,
                            const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageContinue(const StageAnalyticsParams& params, const EventData* data,
                             const AnalyticsEventCustomParameters* custom) override;
    void SendScreenShow(const std::string& screen, std::optional<int> level, const EventData* data,
                        const AnalyticsEventCustomParameters* custom) override;
    void SendScreenAction(const std::string& screen, const std::string& action, std::optional<int> level,
                          const EventData* data, const AnalyticsEventCustomParameters* custom) override;

private:
    void OpenLevel(const LevelAnalyticsParams& params);
    void ClearSessions();
    // The validators return nothing, so a caller can't learn the outcome from a result and
    // shouldn't be written as if it could.
    void ValidateStageOpening(const StageAnalyticsParams& params, bool isStart);
    void ValidateStageClosing(const StageAnalyticsParams& params);
    void CheckStageCount(const StageAnalyticsParams& params);
    void OpenStage(const StageAnalyticsParams& params);

    // Stays off unless construction turns it on. The class declares no setter for it.
    bool _legacy = false;
    // Starts at -1, which no level numbered from 0 upwards can equal, so the initial state can't
    // be mistaken for a completed level 0.
    int _lastNotifiedLevel = -1;
    // Held apart from `_levelNumber`: `IsLevelStarted()` reads just this flag and
    // `CachedLevelNumber()` just the optional. Neither is derived from the other, so code that
    // opens or ends a level has to keep both in step.
    bool _levelStarted = false;
    std::optional<int> _levelNumber;
    std::string _levelId;
    bool _stageStarted = false;
    // The same split as for the level: the number tells which stage is cached, and `_stageStarted`
    // tells whether one is open.
    std::optional<int> _stageNumber;
    std::optional<int> _stageCount;
    // A count is meaningful only together with this level. A count of 5 cached for level 4 says
    // nothing about level 6, so the two should be written and cleared together.
    std::optional<int> _stageCountLevel;  // the level the cached count belongs to
    std::string _stageId;
    Event<> _onAnyEventSent;
};

// Base of the providers' game-events family objects: the level-complete gatekeeping (supported
// events, milestones, repeat suppression) and the shared property builders.
class AbstractGameEventsAnalytics : public ICoreProgressionAnalytics {
public:
    // Leaving `settings` out means no milestone filter, so `IsShouldNotify` lets every level
    // number through. Leaving `constants` out gives the default names. Both are taken by value, so
    // the object keeps its own set.
    AbstractGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                std::shared_ptr<IAnalytics> service, std::string_view typeName,
                                std::optional<EventsSequenceLogicSettings> settings = std::nullopt,
                                GameEventsConstants constants = {});

    // The shared entry for win and loss. Derived classes steer it through the virtual members
    // below: two are pure, the supported mask and the filling of properties, and the rest have
    // defaults.
    void NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed, const EventData* data,
                              const AnalyticsEventCustomParameters* custom) override;

    // These accessors return references to members, so the results are valid only while this
    // object lives.
    const GameEventsConstants& Constants() const { return _constants; }
    const std::optional<EventsSequenceLogicSettings>& Settings() const { return _settings; }
    const std::shared_ptr<IAnalytics>& Service() const { return _service; }

    // The system value wins a conflict, logged with the source label ("Custom", "Event data").
    static void MergeCustomParams(JsonObject& properties, const JsonObject& custom);
    // Changes `properties` in place, and a key already there keeps its value: with level 5
    // present, data carrying level 9 leaves 5. System values therefore have to be filled in before
    // merging; added afterwards, they would meet a key that the caller had already taken.
    static void MergeEventData(JsonObject& properties, const JsonObject& data);

protected:
    virtual bool IgnoreLastNotifiedLevelCompleteValue() const;
    // Pure, so each family has to decide. Return a combination of bits: a kind whose bit is
    // missing counts as unsupported.
    virtual GameEventsMask SupportedEvents() const = 0;
    // Gets both the params and the outcome, so an override can vary the name by level as well as
    // by win or loss.
    virtual std::string GetLevelCompleteEventName(const LevelAnalyticsParams& params, bool completed) const;
    // Writes into the object passed in. `data` may be null, so an override must test it before
    // merging.
    virtual void FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params, bool completed,
                                             const EventData* data) = 0;
    // `properties` comes by value, so an override may edit it or move it onwards without touching
    // the caller's copy.
    virtual void SendLevelCompletedEvent(const std::string& name, EventProperties properties,
                                         const AnalyticsEventCustomParameters* custom,
                                         const LevelAnalyticsParams& params, bool completed);
    // No kind is forced by default. The argument lets an override force some kinds and leave the
    // others alone.
    virtual bool IsForceSend(GameEventsMask) const { return false; }
    // Does nothing by default, like the two hooks after it, so overriding is optional. The
    // arguments have the same types and order as those of `Report`: kind, level, stage, screen.
    // Level and stage are both optional ints, so mixing them up in an override compiles.
    virtual void BeforeProcessEvent(GameEventsMask, std::optional<int>, std::optional<int>, const std::string&) {}
    virtual void BeforeFillEventData(GameEventsMask, std::optional<int>, std::optional<int>, const std::string&) {}
    virtual void AfterSend(GameEventsMask) {}
    // Virtual so that a provider can report another balance than the shared one that
    // `EconomicsEvents` returns.
    virtual CurrenciesBalance GetCachedBalance() const { return EconomicsEvents::GetCurrenciesBalance(); }

    // Not const, unlike `IsShouldNotify`, so treat it as a step of reporting and not as a free
    // query to repeat at will.
    bool ShouldSendLevelCompleted(int levelNumber);
    // Milestones: no settings -> true.
    bool IsShouldNotify(int levelNumber) const;
    void SendAnalyticsEvent(const std::string& name, EventProperties properties,
                            const AnalyticsEventCustomParameters* custom, bool force);

    void AddLevelIdentityProperties(JsonObject& properties, const LevelAnalyticsParams& params) const;
    void AddStageIdentityProperties(JsonObject& properties, const StageAnalyticsParams& params) const;
    // Edits the object in place, whereas `GetPropertiesWithBalance` takes its properties by value
    // and returns the result. Ignoring that return value loses the balance, because the caller's
    // own object isn't changed.
    void AttachBalance(JsonObject& properties) const;
    EventProperties GetPropertiesWithBalance(EventProperties properties) const;

    // Protected, while `Service()` is public: derived classes can look at the level and stage
    // session, but outside code can't reach it through a family object.
    const std::shared_ptr<IGameEventsAnalyticsService>& FeatureService() const { return _featureService; }

private:
    // One routine serves both public merges, so the conflict rule is the same for each, and
    // `label` only tells the log where the losing value came from.
    static void Merge(JsonObject& properties, const JsonObject& source, std::string_view label);

    // Shared ownership keeps both services alive for as long as this object exists.
    std::shared_ptr<IGameEventsAnalyticsService> _featureService;
    std::shared_ptr<IAnalytics> _service;
    GameEventsConstants _constants;
    // Empty differs from a present but default-built value: only the empty state means that no
    // milestone settings apply.
    std::optional<EventsSequenceLogicSettings> _settings;
    // A member and not a local, so what one call leaves in it is still there for the next unless
    // it is cleared.
    EventProperties _customBuffer;
};

// Level complete and fail only (the attribution and Firebase families).
class CoreProgressionAnalytics : public AbstractGameEventsAnalytics {
public:
    using AbstractGameEventsAnalytics::AbstractGameEventsAnalytics;

protected:
    GameEventsMask SupportedEvents() const override {
        // Gives 8 | 16 = 24. `HasAll(24, LevelStart)` is 24 & 2 = 0, not 2, so a level start
        // counts as unsupported.
        return GameEventsMask::LevelComplete | GameEventsMask::LevelFail;
    }
    // With this and the mask, both pure members of the base are covered, so the class can be
    // created as it stands or derived from to change single steps.
    void FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params, bool completed,
                                     const EventData* data) override;
};

// Every game event (the publisher's analytics, AppMetrica and GameAnalytics families). Each event
// passes the supported mask, is filled by its virtual builder and sent like a level complete.
class DeepGameEventsAnalytics : public AbstractGameEventsAnalytics, public IDeepGameEventsAnalytics {
public:
    using AbstractGameEventsAnalytics::AbstractGameEventsAnalytics;

    // Level completion is missing from these overrides because the base already implements it;
    // only the events of the wider interface are added here.
    void NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelStart(const LevelAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelContinue(const LevelAnalyticsParams& params, const EventData* data,
                             const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelLeave(const LevelAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelPrefail(const LevelAnalyticsParams& params, const EventData* data,
                            const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageStart(const StageAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageFinish(const StageAnalyticsParams& params, const EventData* data,
                           const AnalyticsEventCustomParameters* custom) override;
    void NotifyStagePrefail(const StageAnalyticsParams& params, const EventData* data,
                            const AnalyticsEventCustomParameters* custom) override;
    void NotifyStageContinue(const StageAnalyticsParams& params, const EventData* data,
                             const AnalyticsEventCustomParameters* custom) override;
    void SendScreenShow(const std::string& screen, std::optional<int> level, const EventData* data,
                        const AnalyticsEventCustomParameters* custom) override;
    void SendScreenAction(const std::string& screen, const std::string& action, std::optional<int> level,
                          const EventData* data, const AnalyticsEventCustomParameters* custom) override;

protected:
    // Accepts every kind by default. A provider that can't take some of them overrides this with a
    // smaller combination.
    GameEventsMask SupportedEvents() const override { return GameEventsMask::All; }
    void FillLevelCompletedEventData(JsonObject& properties, const LevelAnalyticsParams& params, bool completed,
                                     const EventData* data) override;
    // Meant for a single kind: a combination such as 24 has no one name.
    virtual std::string GetEventName(GameEventsMask type) const;
    // One builder covers several level events, with `type` telling them apart, so an override can
    // treat one kind specially and pass the rest to this version.
    virtual void FillLevelEventData(GameEventsMask type, JsonObject& properties, const LevelAnalyticsParams& params,
                                    const EventData* data);
    virtual void FillStageEventData(GameEventsMask type, JsonObject& properties, const StageAnalyticsParams& params,
                                    const EventData* data);
    // `action` is a pointer because a screen show has no action to give. An override has to test
    // it before reading, and likewise `level`, which may be empty.
    virtual void FillScreenEventData(GameEventsMask type, JsonObject& properties, const std::string& screen,
                                     const std::string* action, std::optional<int> level, const EventData* data);

private:
    // A template, so each caller can pass its own lambda without wrapping it. It is only declared
    // here, so the definition must be visible in the source file that uses it; being private, it
    // can't be called from derived classes.
    template <typename Fill>
    void Report(GameEventsMask type, std::optional<int> level, std::optional<int> stage, const std::string& screen,
                const AnalyticsEventCustomParameters* custom, Fill&& fill);
};

// The game's entry. Each call resolves its feature service once it is installed and keeps it; a
// report before that is dropped, and the next one looks again.
class CommonEvents {
public:
    // `custom` defaults to null throughout these calls, so whatever receives it has to accept a
    // report without custom parameters.
    static void NotifyGameReady(const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyLevelStart(const LevelAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyLevelContinue(const LevelAnalyticsParams& params,
                                    const AnalyticsEventCustomParameters* custom = nullptr);
    // `isWin` false reports a failed level; there is no separate call for failure.
    static void NotifyLevelCompleted(const LevelAnalyticsParams& params, bool isWin,
                                     const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyLevelLeave(const LevelAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyLevelPrefail(const LevelAnalyticsParams& params,
                                   const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyStageStart(const StageAnalyticsParams& params,
                                 const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyStageFinish(const StageAnalyticsParams& params,
                                  const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyStagePrefail(const StageAnalyticsParams& params,
                                   const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyStageContinue(const StageAnalyticsParams& params,
                                    const AnalyticsEventCustomParameters* custom = nullptr);
    // Without a level the optional is empty, so the screen is reported with no level and not with
    // level 0.
    static void SendScreenShow(const std::string& screen, std::optional<int> level = std::nullopt,
                               const AnalyticsEventCustomParameters* custom = nullptr);
    static void SendScreenAction(const std::string& screen, const std::string& action,
                                 std::optional<int> level = std::nullopt,
                                 const AnalyticsEventCustomParameters* custom = nullptr);
    // Tutorial steps and rate-us have no bit in `GameEventsMask` and no method in the game-events
    // interfaces, so the supported masks don't govern them.
    static void NotifyTutorialStepCompleted(const std::string& step,
                                            const AnalyticsEventCustomParameters* custom = nullptr);
    static void NotifyTutorialStepSkipped(const std::string& step,
                                          const AnalyticsEventCustomParameters* custom = nullptr);
    // Both arguments are strings, so swapping placement and result compiles without a warning.
    static void NotifyRateUs(const std::string& placement, const std::string& rateResult,
                             const AnalyticsEventCustomParameters* custom = nullptr);

    // Older forms: plain values and a map of extra data for every provider (none: no custom).
    static void NotifyLevelStart(int level, const std::string& levelId, const JsonObject* extra);
    // `extra` has no default and must be written even when it is null. A bare int can't become
    // `LevelAnalyticsParams`, whose constructor is explicit, so plain values can only select these
    // forms.
    static void NotifyLevelContinue(int level, const std::string& levelId, const JsonObject* extra);
    static void NotifyLevelCompleted(int level, const std::string& levelId, bool completed, const JsonObject* extra);
    // The third argument decides the overload: `SendScreenShow("shop", 3)` takes the
    // optional-level form, while `SendScreenShow("shop", 3, nullptr)` takes this one, because 3
    // matches int exactly. This form has no way to say that there is no level.
    static void SendScreenShow(const std::string& screen, int level, const JsonObject* extra);
    static void SendScreenAction(const std::string& screen, const std::string& action, int level,
                                 const JsonObject* extra);

    // Tests: forget the resolved services.
    static void Reset();
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IGameEventsAnalyticsService);
// Names the interface as well as the class, so both have to be declared before this point.
QUORLANE_TYPE(sdk::GameEventsAnalyticsService, sdk::IGameEventsAnalyticsService);
