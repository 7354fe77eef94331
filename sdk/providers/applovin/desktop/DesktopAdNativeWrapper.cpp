/*
 * Destroying a loaded ad runs from the native wrapper into the ad object, which turns its type
 * into a format and drops the unit from the desktop SDK's ready set.
 */
#include "sdk/providers/applovin/desktop/DesktopAdNativeWrapper.h"

#include "engine/core/Log.h"

namespace sdk {

bool DesktopDestroyableAdWrapper::Destroy(const std::string& adUnitId, std::string& error) {
    const MaxAdFormat format = _type == AdType::RewardedVideo ? MaxAdFormat::Rewarded : MaxAdFormat::Interstitial;
    if (MaxSdk::DestroyLoadedAd(format, adUnitId)) return true;
    // Written on failure alone; after a success the caller's string keeps its earlier text.
    error = "no loaded ad for " + adUnitId;
    return false;
}

bool DesktopAdNativeWrapper::DestroyAd(IDestroyableAdWrapper& ad, const std::string& adUnitId, std::string& error) {
    if (_logEnabled) engine::Log::Debug("[MaxSdk desktop] destroy {} {}", engine::EnumName(ad.Type()), adUnitId);
    return ad.Destroy(adUnitId, error);
}

AppLovinHelper::AppLovinHelper() {
    // Filled once, then only read, so callers asking for one type share one wrapper.
    for (AdType type : {AdType::Interstitial, AdType::RewardedVideo})
        _ads[type] = std::make_shared<DesktopDestroyableAdWrapper>(type);
}

std::shared_ptr<IDestroyableAdWrapper> AppLovinHelper::DestroyableAd(AdType type) const {
    auto it = _ads.find(type);
    return it == _ads.end() ? nullptr : it->second;
}

}  // namespace sdk
