#pragma once
// What the mediation module's sources and mediator ask of the device side and of the optional
// pre-bid adapters: destroying a loaded full-screen ad (the device's ad wrapper and one
// destroyable-ad wrapper per type, kept by the module's helper), the custom adapters asked before
// a load, and the audience-network adapter set up before the SDK starts.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/utils/AdType.h"

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

class IDestroyableAdWrapper {
public:
    virtual ~IDestroyableAdWrapper() = default;
    virtual AdType Type() const = 0;
    // False, with the reason, when the unit had nothing to destroy.
    virtual bool Destroy(const std::string& adUnitId, std::string& error) = 0;
};

class IAdNativeWrapper {
public:
    virtual ~IAdNativeWrapper() = default;
    virtual bool DestroyAd(IDestroyableAdWrapper& ad, const std::string& adUnitId, std::string& error) = 0;
};

class IAppLovinHelper {
public:
    virtual ~IAppLovinHelper() = default;
    // The Interstitial or RewardedVideo wrapper; null for other types.
    virtual std::shared_ptr<IDestroyableAdWrapper> DestroyableAd(AdType type) const = 0;
};

// A pre-bid adapter: asked before each load of a unit, which waits until it is ready.
class IAppLovinCustomAdapter {
public:
    virtual ~IAppLovinCustomAdapter() = default;
    virtual std::string_view AdapterName() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void RequestAd(AdType type, const std::string& adUnitId) = 0;
    virtual bool IsReadyToLoad(AdType type, const std::string& adUnitId) const = 0;
};

class IAudienceNetworkAdapterWrapper {
public:
    virtual ~IAudienceNetworkAdapterWrapper() = default;
    virtual void SetUp() = 0;
    virtual void Initialize() = 0;
};

// The pre-bid adapter when none is configured: initialized at once, never holds a load.
class DummyAmazonAdsAdapter final : public IAppLovinCustomAdapter {
public:
    std::string_view AdapterName() const override { return "DummyAmazonAdsAdapter"; }
    void Initialize() override { _initialized = true; }
    bool IsInitialized() const override { return _initialized; }
    void RequestAd(AdType, const std::string&) override {}
    bool IsReadyToLoad(AdType, const std::string&) const override { return true; }

private:
    bool _initialized = false;
};

// No audience-network adapter in this build.
class DummyAudienceNetworkAdapterWrapper final : public IAudienceNetworkAdapterWrapper {
public:
    void SetUp() override {}
    void Initialize() override {}
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdNativeWrapper);
QUORLANE_TYPE(sdk::IAppLovinHelper);
QUORLANE_TYPE(sdk::IAppLovinCustomAdapter);
QUORLANE_TYPE(sdk::IAudienceNetworkAdapterWrapper);
