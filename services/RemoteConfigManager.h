/*
 * Joins two sources behind one interface: the outcome is pushed in by the loader, the record is
 * pulled from the SDK when first asked for. A consumer that needs remote values rather than
 * defaults waits for OnConfigReady before reading the record.
 */
#pragma once
// Holds the game's remote record and follows the loader: OnConfigReady takes the loader's
// state once it is TimeOut or Received.

#include "engine/di/Interfaces.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "services/IRemoteConfigManager.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IRemoteConfigLoader;

class RemoteConfigManager final : public IRemoteConfigManager, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IRemoteConfigManager, engine::rx::IDisposable>;

    explicit RemoteConfigManager(engine::di::Resolver& resolver);
    explicit RemoteConfigManager(std::shared_ptr<IRemoteConfigLoader> loader);

    std::shared_ptr<RemoteConfig> GetRemoteConfig() override;
    const engine::rx::ReadOnlyReactiveProperty<ERemoteConfigState>& OnConfigReady() const override {
        return _onConfigReady;
    }
    void Dispose() override;

private:
    std::shared_ptr<IRemoteConfigLoader> _loader;
    // Null until the first GetRemoteConfig call, then never replaced.
    std::shared_ptr<RemoteConfig> _remoteConfig;
    engine::rx::ReactiveProperty<ERemoteConfigState> _onConfigReady{ERemoteConfigState::None};
    // Declared last, so it is destroyed first, before the property its callback writes to.
    engine::rx::Disposable _subscription;
};

}  // namespace game
