#include "sdk/remoteconfig/RemoteConfigModule.h"

#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"

namespace sdk {

void RemoteConfigConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<RemoteConfigModuleInitializer>());
}

void RemoteConfigModuleInitializer::InstallModule() {
    auto& locator = ServiceLocator();
    locator.Bind<IRemoteConfigDefaults>().FromInstance(
        std::shared_ptr<IRemoteConfigDefaults>(&RemoteConfigDefaults::Instance(), [](IRemoteConfigDefaults*) {}));
    locator.Bind<IRemoteConfig>().AsSingleton<QuorlaneRemoteConfig>();
}

engine::Routine RemoteConfigModuleInitializer::Initialize() {
    if (auto remoteConfig = ServiceLocator().Resolve<IRemoteConfig>()) remoteConfig->Initialize();
    SetInitialized(true);
    co_return;
}

}  // namespace sdk
