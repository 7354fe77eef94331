#include "services/RemoteConfigLoader.h"

#include "core/config/TimingsConfig.h"
#include "engine/di/Resolver.h"
#include "engine/rx/FrameScheduler.h"
#include "sdk/core/Quorlane.h"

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
    // The SDK has no remote configuration service on this platform yet: only the timeout ends
    // the wait. Its completion will call OnRemoteConfigInitialized.
    sdk::Quorlane::Logger().LogError(NotInitializedMessage);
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
    _timeout.Dispose();
}

}  // namespace game
