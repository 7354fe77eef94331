/*
 * Interprets the price-test text and ties each listed member of the record to the key its remote
 * value arrives under.
 */
#include "services/RemoteConfig.h"

namespace game {

// Compares without regard to ASCII letter case, so "NEW" and "New" match while "new " fails on its
// length. An empty text means the old prices.
bool RemoteConfig::IsNewIapPrices() const {
    constexpr std::string_view New = "new";
    if (IapPricesAb.size() != New.size()) return false;
    for (std::size_t i = 0; i < New.size(); ++i) {
        const char c = IapPricesAb[i];
        // For 'N' this is 78 - 65 + 97 = 110, which is 'n'; other characters stay as they are.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != New[i]) return false;
    }
    return true;
}

// The third argument is the remote key. BoosteSystemMode passes none because its key equals its
// member name. Changing a key cuts the field off from its remote value.
sdk::RemoteFields RemoteConfig::DeclareFields() {
    return sdk::RemoteFieldTable<RemoteConfig>()
        .Add("IapPricesAb", &RemoteConfig::IapPricesAb, "IapPricesAB")
        .Add("UpgradePriceMultiplier", &RemoteConfig::UpgradePriceMultiplier, "upgPriceMpl")
        .Add("GrassHardnessMultiplier", &RemoteConfig::GrassHardnessMultiplier, "grassHrdMpl")
        .Add("BoosteSystemMode", &RemoteConfig::BoosteSystemMode)
        .Add("FirstInterType", &RemoteConfig::FirstInterType, "fstInterType")
        .Add("InterstitialInterval", &RemoteConfig::InterstitialInterval, "interTime")
        .Add("IsForceFirstInterOnUnblocked", &RemoteConfig::IsForceFirstInterOnUnblocked, "fstInterImmediate")
        .Add("FarmProductionTime", &RemoteConfig::FarmProductionTime, "farmProdTime")
        .Add("IsNoAdOfferActive", &RemoteConfig::IsNoAdOfferActive, "isNoAdOffer")
        .Add("UnloadRewardMultiplier", &RemoteConfig::UnloadRewardMultiplier, "unlRewMpl")
        .Add("FirstLevelYellowGrassHardnessMultiplier", &RemoteConfig::FirstLevelYellowGrassHardnessMultiplier,
             "flygHrdMpl")
        .Add("IsMagnetEnabled", &RemoteConfig::IsMagnetEnabled, "isMagnet")
        .Add("RewardForUpgradesMultiplier", &RemoteConfig::RewardForUpgradesMultiplier, "rew4UpgMpl");
}

}  // namespace game
