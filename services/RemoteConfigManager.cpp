/*
 * Passes the loader's outcome on to OnConfigReady and hands out one shared remote record. The two
 * paths are independent: the constructor subscribes to the outcome, while the record is looked up
 * on first request, whether or not an outcome has come.
 */
#include "services/RemoteConfigManager.h"

#include "core/utils/Logger.h"
#include "engine/di/Resolver.h"
#include "sdk/core/Quorlane.h"
#include "services/IRemoteConfigLoader.h"
#include "services/RemoteConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

RemoteConfigManager::RemoteConfigManager(engine::di::Resolver& resolver)
    : RemoteConfigManager(resolver.Resolve<IRemoteConfigLoader>()) {}

RemoteConfigManager::RemoteConfigManager(std::shared_ptr<IRemoteConfigLoader> loader) : _loader(std::move(loader)) {
    if (!_loader) throw std::invalid_argument("RemoteConfigManager needs the remote-configuration loader");
    _subscription = _loader->State().Subscribe([this](ERemoteConfigState state) {
        // None means the wait is still going on, so it is neither logged nor published.
        if (state == ERemoteConfigState::None) return;
        Logger::Log(EModule::RemoteConfig,
                    fmt::format("DataReceivedHandler: with status: {0}", engine::EnumName(state)));
        _onConfigReady.SetValue(state);
    });
}

// The first call settles the record for good: once the defaults are chosen, a record bound later
// is not picked up.
std::shared_ptr<RemoteConfig> RemoteConfigManager::GetRemoteConfig() {
    if (_remoteConfig) return _remoteConfig;
    _remoteConfig = sdk::Quorlane::ServiceLocator().Resolve<RemoteConfig>();
    if (!_remoteConfig) {
        // The SDK binds the record when "RemoteDataTypes" names it; without it the run plays on
        // the defaults rather than handing every consumer nothing.
        Logger::LogError(EModule::RemoteConfig, "RemoteConfig is not bound in the SDK; using the defaults");
        _remoteConfig = std::make_shared<RemoteConfig>();
    }
    return _remoteConfig;
}

// OnConfigReady keeps its last value, and GetRemoteConfig still works afterwards.
void RemoteConfigManager::Dispose() {
    _subscription.Dispose();
}

}  // namespace game
