#pragma once
// The mediation module: the mediator starts the mediation SDK (logging, consent, the user id and
// the ad unit ids of every enabled ad type) and offers one source per enabled type; the installer
// (module type AppLovin) binds them when the module's settings switch it on; the load-time hook
// adds the installer.

#include "sdk/providers/applovin/AppLovinAbTestHandler.h"
#include "sdk/providers/applovin/AppLovinSources.h"
#include "sdk/providers/applovin/IAppLovinAdapters.h"

#include "sdk/ads/IAdvertisingMediator.h"

#include "sdk/core/startup/AbstractModuleInstaller.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AppLovinAdvertisingMediatorImplementor final : public IAdvertisingMediator {
public:
    AppLovinAdvertisingMediatorImplementor(std::vector<std::shared_ptr<AdvertisingSourceBase>> sources,
                                           std::vector<std::shared_ptr<IAppLovinCustomAdapter>> adapters,
                                           std::shared_ptr<AppLovinAbTestHandler> abTestHandler);
    ~AppLovinAdvertisingMediatorImplementor() override;

    bool IsSupportedByCurrentPlatform() const override { return true; }
    std::string MediationName() const override { return std::string(AppLovinMediationName); }
    std::string MediationVersion() const override;
    std::vector<std::shared_ptr<AdvertisingSourceBase>> SupportedAdsModules() const override { return _sources; }
    const std::vector<std::shared_ptr<IAppLovinCustomAdapter>>& CustomAdapters() const { return _adapters; }
    const std::shared_ptr<AppLovinAbTestHandler>& AbTestHandler() const { return _abTestHandler; }
    void ValidateIntegration() override;
    void Initialize(bool isTrackingEnabled) override;
    // Set at once without a network, else when the mediation SDK has started.
    bool IsInitialized() const override { return _initialized; }
    std::string_view ServiceName() const override { return "AppLovinAdvertisingMediatorImplementor"; }

    // The ad unit ids of every enabled ad type (RewardedVideo, Interstitial, Banner).
    static std::vector<std::string> CollectAdUnitIds();

private:
    void OnSdkInitialized();
    void Report(InitializationStatus status);

    std::vector<std::shared_ptr<AdvertisingSourceBase>> _sources;
    std::vector<std::shared_ptr<IAppLovinCustomAdapter>> _adapters;
    std::shared_ptr<AppLovinAbTestHandler> _abTestHandler;
    bool _logsEnabled = false;
    bool _initialized = false;
    bool _reported = false;
    std::vector<std::function<void()>> _unsubscribe;
};

class AppLovinConfiguration {
public:
    // Adds the module's installer to Quorlane's locator.
    static void Configure();
};

class AppLovinModuleInstaller final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::AppLovin; }
    std::string_view InstallerName() const override { return "AppLovinModuleInstaller"; }
    // The mediator starts with the advertising module; this module holds nothing.
    bool IsInitialized() const override { return true; }
    engine::Routine Initialize() override { co_return; }

protected:
    // Only when the settings switch the module on and some ad type is supported.
    bool IsModuleNeedToBeInstalled() const override;
    void InstallModule() override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppLovinAdvertisingMediatorImplementor, sdk::IAdvertisingMediator, sdk::IInitializable);
QUORLANE_TYPE(sdk::AppLovinModuleInstaller, sdk::IModuleInitializer);
