#include "services/RemoteConfigLoader.h"

#include "core/config/TimingsConfig.h"
#include "engine/di/Resolver.h"
#include "engine/rx/FrameScheduler.h"
#include "sdk/core/Quorlane.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"

#include <stdexcept>

namespace game {

RemoteConfigLoader::RemoteConfigLoader(engine::di::Resolver& resolver)
    : RemoteConfigLoader(resolver.Resolve<TimingsConfig>(), resolver.Resolve<engine::rx::FrameScheduler>()) {}

RemoteConfigLoader::RemoteConfigLoader(std::shared_ptr<const TimingsConfig> timings,
                                       std::shared_ptr<engine::rx::FrameScheduler> scheduler)
    : _timings(std::move(timings)), _scheduler(std::move(scheduler)), _state(_states.ToReadOnlyReactiveProperty()) {
    if (!_timings || !_scheduler) throw std::invalid_argument("RemoteConfigLoader needs TimingsConfig and a scheduler");
}

void RemoteConfigLoader::Initialize() {
    _timeout = _scheduler->Timer(_timings->MaxWaitLoadingRemoteConfig, engine::rx::EClock::Unscaled).Subscribe([this] {
        Finish(ERemoteConfigState::TimeOut);
    });
    auto remoteConfig = sdk::Quorlane::ServiceLocator().Resolve<sdk::IRemoteConfig>();
    if (!remoteConfig) {
        // Only the timeout can end the wait.
        sdk::Quorlane::Logger().LogError(NotInitializedMessage);
        return;
    }
    // The report is taken to the next frame's update, so one that has already happened (the
    // local source answers at once) still reaches State on the main thread, one update later.
    remoteConfig->InvokeOnFullyInitialized([alive = std::weak_ptr<bool>(_alive), this] {
        if (alive.expired()) return;
        _received = _scheduler->NextFrame().Subscribe([alive, this] {
            if (!alive.expired()) OnRemoteConfigInitialized();
        });
    });
}

void RemoteConfigLoader::OnRemoteConfigInitialized() {
    Finish(ERemoteConfigState::Received);
}

void RemoteConfigLoader::Finish(ERemoteConfigState state) {
    if (_state.HasValue()) return;
    _timeout.Dispose();
    _states.OnNext(state);
}

void RemoteConfigLoader::Dispose() {
    _alive.reset();
    _timeout.Dispose();
    _received.Dispose();
}

}  // namespace game
