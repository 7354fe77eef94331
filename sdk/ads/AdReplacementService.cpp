/*
 * Decides whether an interstitial takes the place of a rewarded ad and records why.
 * ChooseAdvertisingProvider checks that the swap is allowed, then weighs the sources both
 * providers have available. TryDestroyAd is the later step for a swap won on revenue and works on
 * the original source found by that choice.
 */
#include "sdk/ads/AdReplacementService.h"

#include "sdk/ads/AdvertisingProviders.h"
#include "sdk/ads/AdvertisingSource.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/settings/AdvertisingSettings.h"

#include <fmt/format.h>

namespace sdk {

bool AdReplacementService::IsAdReplacementEnabled(AdType adType, AdType& replacementType) const {
    if (adType != AdType::RewardedVideo) return false;
    // Both refusals come before the write, so the caller's replacementType is untouched when the
    // result is false.
    if (!AdvertisingSettings::Instance().IsRewardedInterstitialReplaceEnabled.CurrentPlatformValue()) return false;
    replacementType = AdType::Interstitial;
    return true;
}

AbstractAdvertisingProvider* AdReplacementService::ChooseAdvertisingProvider(
    AbstractAdvertisingProvider* original, AbstractAdvertisingProvider* replacement, const std::string& placement,
    std::optional<AdReplacement>& data, AdvertisingSourceBase*& originalSource) const {
    // Cleared first, so no early return leaves a record or source from a previous call.
    data.reset();
    originalSource = nullptr;
    if (!original || !replacement) return original;
    AdType replacementType = original->Type();
    if (!IsAdReplacementEnabled(original->Type(), replacementType) || replacementType == original->Type() ||
        replacement->Type() != replacementType || !replacement->IsAdAvailable(placement, true))
        return original;

    AdvertisingSourceBase* originalFound = original->TryGetAvailableAdSource(placement);
    AdvertisingSourceBase* replacementFound = replacement->TryGetAvailableAdSource(placement);
    // Set before the remaining checks, so it can be non-null even when the original provider is
    // returned.
    originalSource = originalFound;
    auto originalParams = originalFound ? originalFound->AdSourceData().LastLoadedAdParams : nullptr;
    auto replacementParams = replacementFound ? replacementFound->AdSourceData().LastLoadedAdParams : nullptr;
    if (!replacementParams) return original;

    // Original parameters are recorded only for Revenue; under NoFill no original source was
    // available to take them from.
    const auto make = [&](AdReplacementType type) {
        AdReplacement made;
        made.Data.Placement = placement;
        made.Data.OriginalAdType = original->Type();
        made.Data.ReplacementAdType = replacementType;
        made.Data.ReplacementType = std::string(engine::EnumName(type));
        made.Type = type;
        made.OriginalAdParams = type == AdReplacementType::Revenue ? originalParams : nullptr;
        made.ReplacementAdParams = replacementParams;
        made.Data.OriginalAdParams = made.OriginalAdParams;
        made.Data.ReplacementAdParams = made.ReplacementAdParams;
        return made;
    };
    if (originalFound) {
        // An original that is available keeps its place unless both sides have parameters, since
        // their revenues are compared next.
        if (!replacementFound || !originalParams) return original;
        // With the default comparer, 0.02 against 0.03 swaps, while 0.02 against 0.02 keeps the
        // original.
        const auto& compare = _comparer ? _comparer : RevenueComparer(&IAdReplacementService::DefaultRevenueComparer);
        if (!compare(originalParams->Revenue, replacementParams->Revenue)) return original;
        data = make(AdReplacementType::Revenue);
        return replacement;
    }
    // No original source is available here, so the replacement wins whatever its revenue.
    data = make(AdReplacementType::NoFill);
    return replacement;
}

void AdReplacementService::TryDestroyAd(AdvertisingSourceBase* originalSource, AdType adType,
                                        AdReplacementType replacementType) {
    switch (replacementType) {
        case AdReplacementType::None:
        // Neither case displaced a loaded ad, so there is nothing to destroy.
        case AdReplacementType::NoFill:
            return;
        case AdReplacementType::Revenue:
            break;
        default:
            Quorlane::Logger().LogError(
                fmt::format("TryDestroyAd: Unknown ad replacement type: {}", static_cast<int>(replacementType)));
            return;
    }
    if (adType != AdType::RewardedVideo) return;
    if (!AdvertisingSettings::Instance().IsRewardedDestroyOnRevenueReplaceEnabled.CurrentPlatformValue()) return;
    // The source may be null, and not each one supports destruction.
    if (originalSource && originalSource->IsAdDestroySupported()) originalSource->DestroyLoadedAd();
}

}  // namespace sdk
