#pragma once
// The game's remote-configuration record: one instance for the run, bound by the SDK, each field
// with its remote key and the default it holds until the remote values arrive. Permanent: it
// keeps the values of the first status change until the app restarts.

#include "core/config/EBoostMode.h"
#include "sdk/core/utils/AbstractRemoteData.h"
#include "services/EFirstInter.h"

#include <string>

namespace game {

struct RemoteConfig final : sdk::AbstractRemoteData<RemoteConfig> {
    std::string IapPricesAb;                               // "IapPricesAB"
    float UpgradePriceMultiplier = 1.0f;                   // "upgPriceMpl"
    float GrassHardnessMultiplier = 1.0f;                  // "grassHrdMpl"
    EBoostMode BoosteSystemMode = EBoostMode::Disabled;    // "BoosteSystemMode"
    EFirstInter FirstInterType = EFirstInter::None;        // "fstInterType"
    float InterstitialInterval = 60.0f;                    // "interTime", seconds; 0 keeps the configured one
    bool IsForceFirstInterOnUnblocked = false;             // "fstInterImmediate"
    float FarmProductionTime = 60.0f;                      // "farmProdTime", seconds
    bool IsNoAdOfferActive = false;                        // "isNoAdOffer"
    float UnloadRewardMultiplier = 1.0f;                   // "unlRewMpl"
    float FirstLevelYellowGrassHardnessMultiplier = 1.0f;  // "flygHrdMpl"
    bool IsMagnetEnabled = true;                           // "isMagnet"
    float RewardForUpgradesMultiplier = 1.0f;              // "rew4UpgMpl"

    // "New" in any letter case selects the second price table.
    bool IsNewIapPrices() const;

    static sdk::RemoteFields DeclareFields();
};

}  // namespace game

QUORLANE_TYPE(game::RemoteConfig, sdk::IRemoteConfigData);
