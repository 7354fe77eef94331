#pragma once
// Waits for the SDK's remote configuration: Received once it reports itself initialized, or
// TimeOut once TimingsConfig.MaxWaitLoadingRemoteConfig seconds of unscaled time have passed
// since the initialize step. Without the SDK's service only the timeout ends the wait. The SDK's
// report reaches State at the next frame's update.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"
#include "services/IRemoteConfigLoader.h"

#include <memory>

namespace engine {
namespace di {
class Resolver;
}
namespace rx {
class FrameScheduler;
}
}  // namespace engine

namespace game {

struct TimingsConfig;

class RemoteConfigLoader final : public IRemoteConfigLoader,
                                 public engine::di::IInitializable,
                                 public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IRemoteConfigLoader, engine::di::IInitializable, engine::rx::IDisposable>;

    static constexpr const char* NotInitializedMessage = "Quorlane Remote Config not initialized";

    explicit RemoteConfigLoader(engine::di::Resolver& resolver);
    RemoteConfigLoader(std::shared_ptr<const TimingsConfig> timings,
                       std::shared_ptr<engine::rx::FrameScheduler> scheduler);

    // Starts the timeout and looks for the SDK's remote configuration.
    void Initialize() override;
    void Dispose() override;

    // The SDK's remote configuration reports itself fully initialized (on the main thread).
    void OnRemoteConfigInitialized();

    const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& State() const override { return _state; }

private:
    void Finish(ERemoteConfigState state);

    std::shared_ptr<const TimingsConfig> _timings;
    std::shared_ptr<engine::rx::FrameScheduler> _scheduler;
    engine::rx::Subject<ERemoteConfigState> _states;
    engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState> _state;
    engine::rx::Disposable _timeout;
    engine::rx::Disposable _received;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
