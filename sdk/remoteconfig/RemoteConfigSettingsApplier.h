#pragma once
// Settings appliers copy remote values into SDK settings assets before each refill of the
// records. The advertising module's applier writes the two ad-replacement switches.

#include "sdk/core/locator/TypeInfo.h"

namespace sdk {

class IRemoteConfig;
class IServiceLocator;

class IRemoteConfigSettingsApplier {
public:
    virtual ~IRemoteConfigSettingsApplier() = default;
    virtual void ApplyCurrentPlatformOverrides() = 0;
};

class RemoteConfigSettingsApplierBase : public IRemoteConfigSettingsApplier {
public:
    // Resolves the facade from the SDK's locator; nothing happens without one.
    void ApplyCurrentPlatformOverrides() override;

protected:
    virtual void ApplyOverrides(IRemoteConfig& remoteConfig) = 0;
};

class RemoteConfigSettingsApplierRunner {
public:
    // Every bound applier; one that fails is logged and the others still run. No locator: nothing.
    static void ApplyAll(IServiceLocator* locator);
    static void ApplyAll();
};

class RemoteConfigApplier final : public RemoteConfigSettingsApplierBase {
public:
    static constexpr const char* RewardedInterstitialKey = "RvIntSwap";
    static constexpr const char* RewardedDestroyKey = "RvSwapDestroy";

    // The load-time hook: adds one applier to the appliers' bindings.
    static void Configure();

protected:
    // Only when the AdvertisingSettings asset exists; each key on its own.
    void ApplyOverrides(IRemoteConfig& remoteConfig) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IRemoteConfigSettingsApplier);
QUORLANE_TYPE(sdk::RemoteConfigApplier, sdk::IRemoteConfigSettingsApplier);
