/*
 * Splits the work into a choice and a follow-up: the choice returns the provider to use and fills
 * in a replacement record and the original source, which the caller can then hand to the destroy
 * step. The implementation's only state is the revenue comparer, so a new comparer affects later
 * choices only.
 */
#pragma once
// May serve a rewarded request with an interstitial: when no rewarded ad is loaded (NoFill), or
// when the loaded interstitial pays more (Revenue; the loaded rewarded ad may then be destroyed so
// that a fresh one loads).

#include "sdk/ads/AdvertisingTypes.h"

#include "sdk/core/locator/TypeInfo.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {

class AbstractAdvertisingProvider;
class AdvertisingSourceBase;

class IAdReplacementService {
public:
    // (original revenue, replacement revenue) -> take the replacement.
    using RevenueComparer = std::function<bool(double, double)>;

    virtual ~IAdReplacementService() = default;
    // Strictly greater, so a tie keeps the original, as does a NaN on either side.
    static bool DefaultRevenueComparer(double original, double replacement) { return replacement > original; }
    // Passing an empty function brings back the default comparer.
    virtual void SetRevenueComparer(RevenueComparer comparer) = 0;
    virtual bool IsAdReplacementEnabled(AdType adType, AdType& replacementType) const = 0;
    // Returns null only when `original` is null, even if a replacement is given. `data` holds a
    // value exactly when the replacement is returned, so test it, not originalSource, to detect a
    // swap.
    virtual AbstractAdvertisingProvider* ChooseAdvertisingProvider(AbstractAdvertisingProvider* original,
                                                                   AbstractAdvertisingProvider* replacement,
                                                                   const std::string& placement,
                                                                   std::optional<AdReplacement>& data,
                                                                   AdvertisingSourceBase*& originalSource) const = 0;
    // Acts only for a Revenue replacement of a rewarded ad, and only while the destroy setting is
    // on.
    virtual void TryDestroyAd(AdvertisingSourceBase* originalSource, AdType adType,
                              AdReplacementType replacementType) = 0;
};

class AdReplacementService final : public IAdReplacementService {
public:
    void SetRevenueComparer(RevenueComparer comparer) override { _comparer = std::move(comparer); }
    bool IsAdReplacementEnabled(AdType adType, AdType& replacementType) const override;
    AbstractAdvertisingProvider* ChooseAdvertisingProvider(AbstractAdvertisingProvider* original,
                                                           AbstractAdvertisingProvider* replacement,
                                                           const std::string& placement,
                                                           std::optional<AdReplacement>& data,
                                                           AdvertisingSourceBase*& originalSource) const override;
    void TryDestroyAd(AdvertisingSourceBase* originalSource, AdType adType, AdReplacementType replacementType) override;

private:
    // Empty until set; the choice then falls back to DefaultRevenueComparer.
    RevenueComparer _comparer;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdReplacementService);
QUORLANE_TYPE(sdk::AdReplacementService, sdk::IAdReplacementService);
