#include "sdk/services/eventfilters/RemoteAnalyticsConfiguration.h"

#include "sdk/services/abtests/AbTests.h"
#include "sdk/services/eventfilters/RemoteEventControl.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "sdk/remoteconfig/FirebaseRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"

namespace sdk {

void RemoteAnalyticsConfiguration::Configure() {
    auto& locator = Quorlane::ServiceLocator();
    FirebaseRemoteConfigConfigurator::SetAbTestInstallerFactory(
        [] { return std::make_shared<FirebaseAbTestInstaller>(); });
    // The Firebase hook ran already without the maker: the installer is added here instead.
    if (locator.IsBound<IRemoteConfigService>() &&
        RemoteConfigSettings::Instance().PreferredRemoteConfigService == RemoteConfigServiceType::Firebase)
        locator.AddInstaller(std::make_shared<FirebaseAbTestInstaller>());
    locator.AddInstaller(std::make_shared<RemoteAnalyticsInstaller>());
}

void RemoteAnalyticsInstaller::Install() {
    auto& locator = ServiceLocator();
    // The records' registration binds them; without it the two records are bound here.
    if (!locator.IsBound<FilterData>()) locator.Bind<FilterData>().FromInstance(std::make_shared<FilterData>());
    if (!locator.IsBound<AbTestData>()) locator.Bind<AbTestData>().FromInstance(std::make_shared<AbTestData>());
    locator.Bind<RemoteEventControl>().FromInstance(std::make_shared<RemoteEventControl>());
    locator.Bind<AbTestControl>().FromInstance(std::make_shared<AbTestControl>());
}

}  // namespace sdk
