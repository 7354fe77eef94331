#pragma once
// Switches for whole features, each read once where its feature starts.

#include "core/config/ESettingsVersion.h"

namespace game {

struct FeatureFlagsConfig {
    bool LoadBalanceAtStart = false;
    bool WithIAP = false;
    bool WithDevHud = false;
    bool WithHeroDelaySpeedDebaf = false;
    ESettingsVersion SettingsVerstion = ESettingsVersion::None;
    bool WithFarmerSystem = false;
    bool WithBoosterSystem = false;
    bool WithBoosterTrolleyForbiddenZone = false;
    bool WithMowerStart = false;
    bool WithArrowsTutorial = false;
    bool NoAdsOffer = false;
    bool WithAmbientOcclusion = false;  // nothing reads it
    bool WithTrolleyReturn = false;     // nothing reads it
    bool WithNewSkinSystem = false;     // nothing reads it
    bool WithPingNetworkCheck = false;
};

}  // namespace game
