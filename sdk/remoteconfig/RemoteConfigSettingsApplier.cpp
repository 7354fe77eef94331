/*
 * Copies remote switches into the advertising settings through appliers bound in the locator. The
 * runner calls each applier, the base class resolves the facade, and the derived class reads its
 * keys and writes the settings.
 */
#include "sdk/remoteconfig/RemoteConfigSettingsApplier.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>

namespace sdk {

void RemoteConfigSettingsApplierBase::ApplyCurrentPlatformOverrides() {
    if (auto remoteConfig = Quorlane::ServiceLocator().Resolve<IRemoteConfig>()) ApplyOverrides(*remoteConfig);
}

void RemoteConfigSettingsApplierRunner::ApplyAll(IServiceLocator* locator) {
    // The locator is tested before it is used, and with no applier bound there is nothing to
    // resolve.
    if (!locator || !locator->IsBound<IRemoteConfigSettingsApplier>()) return;
    for (const auto& applier : locator->ResolveMany<IRemoteConfigSettingsApplier>()) {
        if (!applier) continue;
        // The try sits inside the loop, so one applier's exception does not keep the later ones
        // from running.
        try {
            applier->ApplyCurrentPlatformOverrides();
        } catch (const std::exception& e) {
            Quorlane::Logger().LogError(
                fmt::format("[RemoteConfigSettingsApplier] ApplyCurrentPlatformOverrides failed: {0}", e.what()));
        }
    }
}

void RemoteConfigSettingsApplierRunner::ApplyAll() {
    ApplyAll(&Quorlane::ServiceLocator());
}

void RemoteConfigApplier::Configure() {
    Quorlane::ServiceLocator().Bind<IRemoteConfigSettingsApplier>().AddInstance(
        std::make_shared<RemoteConfigApplier>());
}

void RemoteConfigApplier::ApplyOverrides(IRemoteConfig& remoteConfig) {
    // Checked before Instance is called, so without the asset no key is read and nothing is
    // written.
    if (!AdvertisingSettings::DoesInstanceExist()) return;
    auto& settings = AdvertisingSettings::Instance();
    // Each key has its own try, so a failure on the first still lets the second be applied. The
    // key is not tested for presence: whatever GetBool gives is written.
    const auto apply = [&](const char* key, const std::function<void(bool)>& set) {
        try {
            set(remoteConfig.GetBool(key));
        } catch (const std::exception& e) {
            Quorlane::Logger().LogWarning(std::string("[RemoteConfigApplier] Failed to apply remote key ") + key +
                                          ": " + e.what());
        }
    };
    apply(RewardedInterstitialKey, [&](bool on) { settings.IsRewardedInterstitialReplaceEnabled.SetAndroid(on); });
    apply(RewardedDestroyKey, [&](bool on) { settings.IsRewardedDestroyOnRevenueReplaceEnabled.SetAndroid(on); });
}

}  // namespace sdk
