/*
 * Enriches game events and passes them on to the base class's method of the same name. Most
 * overrides copy the caller's data through TransformData, which adds performance figures, while
 * game ready builds its own data set. The two Before hooks work beside that path: one hands the
 * level to the library and the other warns when a screen event lacks its level. The performance
 * service is looked up on first need and then kept.
 */
#include "sdk/providers/vantric/VantricGameEventsAnalytics.h"

#include "sdk/providers/vantric/IVantricAnalytics.h"

#include "sdk/analytics/AnalyticsSettings.h"
#include "sdk/analytics/PerformanceAnalytics.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

// The service is copied, not moved, into the base, because the cast below still needs it; after a
// move the cast could yield null. If the service does not implement IVantricAnalytics the cast
// gives null, and events go on without the level being handed over.
VantricGameEventsAnalytics::VantricGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                                                       std::shared_ptr<IAnalytics> service,
                                                       GameEventsConstants constants)
    : DeepGameEventsAnalytics(std::move(featureService), service, "VantricGameEventsAnalytics", std::nullopt,
                              std::move(constants)),
      _vantric(std::dynamic_pointer_cast<IVantricAnalytics>(service)) {}

// An event without a level makes no call here, so the library keeps the level it was last given. A
// level without a stage is passed with an empty stage.
void VantricGameEventsAnalytics::BeforeProcessEvent(GameEventsMask, std::optional<int> level, std::optional<int> stage,
                                                    const std::string&) {
    // The library stamps its following events with this level.
    if (level && _vantric) _vantric->SetGameLevelNumber(*level, stage);
}

// Warns without changing or stopping the event. SendScreenShow for "win" with no level logs a
// warning; the same call with level 7, or for a screen named "menu", logs nothing.
void VantricGameEventsAnalytics::BeforeFillEventData(GameEventsMask type, std::optional<int> level, std::optional<int>,
                                                     const std::string& screen) {
    if (level || (type != GameEventsMask::ScreenShow && type != GameEventsMask::ScreenAction)) return;
    if (screen != "game" && screen != "win" && screen != "lose") return;
    const char* method = type == GameEventsMask::ScreenShow ? "SendScreenShow" : "SendScreenAction";
    Quorlane::Logger().LogWarning(std::string(method) + ": Please pass level argument for " + screen + " screen!");
}

// Works on a copy because the caller's data is const and may be null. With no performance service
// the copy is returned as it was, so the event still goes out.
EventData VantricGameEventsAnalytics::TransformData(const EventData* data) {
    EventData copy = data ? *data : EventData{};
    // The lookup is repeated at each call until the service is bound, so one bound after this
    // object was made is still picked up. The IsBound test keeps Resolve from being asked for a
    // type that has no binding.
    if (!_performance) {
        auto& locator = Quorlane::ServiceLocator();
        if (locator.IsBound<IPerformanceAnalyticsService>())
            _performance = locator.Resolve<IPerformanceAnalyticsService>();
    }
    if (_performance) _performance->AddPerformanceDataToEventProperties(copy);
    return copy;
}

// Does not go through TransformData: the event carries the start-up time and the threshold, with
// the caller's data merged in after them.
void VantricGameEventsAnalytics::NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) {
    EventData ready;
    ready.Set(Constants().TimeSinceStartupParameter, static_cast<float>(Quorlane::RealtimeSinceStartup()));
    ready.Set(std::string(PerformanceAnalyticsConstants::FpsDropThreshold),
              PerformanceAnalyticsSettings::Instance().FpsDropThreshold());
    if (data) MergeEventData(ready, *data);
    DeepGameEventsAnalytics::NotifyGameReady(&ready, custom);
}

// Written out by hand because the extra completed flag does not fit the macro's parameter list.
void VantricGameEventsAnalytics::NotifyLevelCompleted(const LevelAnalyticsParams& params, bool completed,
                                                      const EventData* data,
                                                      const AnalyticsEventCustomParameters* custom) {
    const EventData transformed = TransformData(data);
    DeepGameEventsAnalytics::NotifyLevelCompleted(params, completed, &transformed, custom);
}

// Defines an override that takes params, data and custom. The qualified base call matters: an
// unqualified one would call the override itself without end. An event added to the list below
// also needs its declaration in the header.
#define MOWLAND_VANTRIC_TRANSFORMED(Method, Params)                                         \
    void VantricGameEventsAnalytics::Method(const Params& params, const EventData* data,    \
                                            const AnalyticsEventCustomParameters* custom) { \
        const EventData transformed = TransformData(data);                                  \
        DeepGameEventsAnalytics::Method(params, &transformed, custom);                      \
    }
MOWLAND_VANTRIC_TRANSFORMED(NotifyLevelStart, LevelAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyLevelContinue, LevelAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyLevelLeave, LevelAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyLevelPrefail, LevelAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyStageStart, StageAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyStageFinish, StageAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyStagePrefail, StageAnalyticsParams)
MOWLAND_VANTRIC_TRANSFORMED(NotifyStageContinue, StageAnalyticsParams)
#undef MOWLAND_VANTRIC_TRANSFORMED

void VantricGameEventsAnalytics::SendScreenShow(const std::string& screen, std::optional<int> level,
                                                const EventData* data, const AnalyticsEventCustomParameters* custom) {
    // The copy is a named local, so the pointer handed to the base stays valid until that call
    // returns.
    const EventData transformed = TransformData(data);
    DeepGameEventsAnalytics::SendScreenShow(screen, level, &transformed, custom);
}

void VantricGameEventsAnalytics::SendScreenAction(const std::string& screen, const std::string& action,
                                                  std::optional<int> level, const EventData* data,
                                                  const AnalyticsEventCustomParameters* custom) {
    const EventData transformed = TransformData(data);
    DeepGameEventsAnalytics::SendScreenAction(screen, action, level, &transformed, custom);
}

}  // namespace sdk
