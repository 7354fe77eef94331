/*
 * Declares the event family that sits between game code and DeepGameEventsAnalytics. The public
 * overrides receive a notification, prepare its data and forward it to the base, while the
 * protected overrides answer the base's questions and hooks. The two pointers kept here are both
 * optional: the class works without either, leaving out what that service would add.
 */
#pragma once
// The publisher's provider's progression family: every game event, each level-complete sent
// (no repeat suppression), the level handed to the library before each event that carries one,
// the start-up time and FPS-drop threshold on game ready, and the performance figures on every
// other event.

#include "sdk/analytics/GameEventsAnalytics.h"

#include <memory>

namespace sdk {

// Forward declarations are enough for the shared pointers below; the source file includes the full
// types, which the cast and the calls need.
class IPerformanceAnalyticsService;
class IVantricAnalytics;

class VantricGameEventsAnalytics final : public DeepGameEventsAnalytics {
public:
    // The service is used twice, by the base and, if it also implements IVantricAnalytics, for
    // handing over levels.
    VantricGameEventsAnalytics(std::shared_ptr<IGameEventsAnalyticsService> featureService,
                               std::shared_ptr<IAnalytics> service, GameEventsConstants constants);

    // In this and the following overrides data may be null, which counts as no data of the
    // caller's own.
    void NotifyGameReady(const EventData* data, const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelStart(const LevelAnalyticsParams& params, const EventData* data,
                          const AnalyticsEventCustomParameters* custom) override;
    void NotifyLevelContinue(const LevelAnalyticsParams& params, const EventData* data,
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

protected:
    GameEventsMask SupportedEvents() const override { return GameEventsMask::All; }
    // With true, completing level 5 twice in a row is reported twice.
    bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
    // Runs ahead of the event so that the library already has the level when the event reaches it.
    void BeforeProcessEvent(GameEventsMask type, std::optional<int> level, std::optional<int> stage,
                            const std::string& screen) override;
    // Looks for a missing level on the screens "game", "win" and "lose"; it touches no event data.
    void BeforeFillEventData(GameEventsMask type, std::optional<int> level, std::optional<int> stage,
                             const std::string& screen) override;

private:
    // A copy of the data (empty for none) with the performance figures added.
    EventData TransformData(const EventData* data);

    // Null when the service given to the constructor is of another kind, so test it before use.
    std::shared_ptr<IVantricAnalytics> _vantric;
    // Empty until TransformData first finds the service bound, then reused for later events.
    std::shared_ptr<IPerformanceAnalyticsService> _performance;
};

}  // namespace sdk
