/*
 * Wires remote configuration into the SDK. Configure registers the record types and adds the
 * installer; InstallModule makes the bindings and installs the records; Initialize starts the
 * facade through its interface.
 */
#include "sdk/remoteconfig/RemoteConfigModule.h"

#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/remoteconfig/RemoteDataFiller.h"

#include "sdk/analytics/PerformanceAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "sdk/core/utils/RemoteDataRegistry.h"

namespace sdk {

void RemoteConfigConfiguration::Configure() {
    // Registered before the installer is added, so the types are known by the time it installs
    // records.
    RegisterSdkRecords();
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<RemoteConfigModuleInitializer>());
}

void RemoteConfigConfiguration::RegisterSdkRecords() {
    RemoteDataRegistry::Register<FilterData>();
    RemoteDataRegistry::Register<AbTestData>();
    RemoteDataRegistry::Register<PerformanceAnalyticsRemotes>();
    RemoteDataRegistry::Register<RemoteRateUsConfig>();
}

void RemoteConfigModuleInitializer::InstallModule() {
    auto& locator = ServiceLocator();
    auto defaults =
        std::shared_ptr<IRemoteConfigDefaults>(&RemoteConfigDefaults::Instance(), [](IRemoteConfigDefaults*) {});
    // The bindings come before InstallRecords, which is handed this same locator. The defaults
    // pointer has an empty deleter because the singleton is not owned here.
    locator.Bind<IRemoteConfigDefaults>().FromInstance(defaults);
    locator.Bind<IRemoteConfig>().AsSingleton<QuorlaneRemoteConfig>();
    locator.Bind<IRemoteDataFiller>().FromInstance(std::make_shared<RemoteDataFiller>(locator, Quorlane::Logger()));
    // A failed record installation is logged and goes no further, so the bindings above stay in
    // place.
    try {
        RemoteDataFiller::InstallRecords(_typeNames ? *_typeNames : RemoteDataRegistry::RemoteDataTypes(), locator,
                                         Quorlane::Logger(), defaults->GetDefaults());
    } catch (const RemoteDataInstallError& e) {
        Quorlane::Logger().LogError(e.what());
    }
}

engine::Routine RemoteConfigModuleInitializer::Initialize() {
    if (auto remoteConfig = ServiceLocator().Resolve<IRemoteConfig>()) remoteConfig->Initialize();
    SetInitialized(true);
    co_return;
}

}  // namespace sdk
