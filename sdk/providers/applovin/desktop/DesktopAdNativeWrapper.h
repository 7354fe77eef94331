#pragma once
// The device-side ad wrapper and destroyable-ad wrappers over our desktop stand-in of the
// mediation SDK (the device build has its own, over the SDK's native objects).

#include "sdk/providers/applovin/IAppLovinAdapters.h"
#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include <map>

namespace sdk {

class DesktopDestroyableAdWrapper final : public IDestroyableAdWrapper {
public:
    explicit DesktopDestroyableAdWrapper(AdType type) : _type(type) {}
    AdType Type() const override { return _type; }
    bool Destroy(const std::string& adUnitId, std::string& error) override;

private:
    AdType _type;
};

class DesktopAdNativeWrapper final : public IAdNativeWrapper {
public:
    explicit DesktopAdNativeWrapper(bool logEnabled) : _logEnabled(logEnabled) {}
    bool DestroyAd(IDestroyableAdWrapper& ad, const std::string& adUnitId, std::string& error) override;
    bool IsLogEnabled() const { return _logEnabled; }

private:
    bool _logEnabled;
};

class AppLovinHelper final : public IAppLovinHelper {
public:
    AppLovinHelper();
    std::shared_ptr<IDestroyableAdWrapper> DestroyableAd(AdType type) const override;

private:
    std::map<AdType, std::shared_ptr<IDestroyableAdWrapper>> _ads;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::DesktopAdNativeWrapper, sdk::IAdNativeWrapper);
QUORLANE_TYPE(sdk::AppLovinHelper, sdk::IAppLovinHelper);
