#pragma once
// Ad pacing, the blockers that hold ads back and the placement names sent to the ads layer.

#include "core/config/EAdsBlocker.h"
#include "core/config/EAdsPlacement.h"

#include <map>
#include <string>
#include <vector>

namespace game {

struct AdsConfig {
    std::vector<EAdsBlocker> BlockersInter;
    std::vector<EAdsBlocker> BlockersBanner;
    float InterstitialInterval = 0;
    std::string DefaultPlacements;  // carried; nothing reads it
    float SecondsToShowAdsTimer = 0;
    // Mediation identifiers; carried, nothing reads them.
    std::string ApplovinAppKey;
    std::string ApplovinInterstitialId;
    std::string ApplovinRewardedId;
    std::string ApplovinBannerId;
    std::map<EAdsPlacement, std::string> Placements;

    // The mapped text, or the placement's enumeration name when it has no entry.
    std::string GetPlacement(EAdsPlacement type) const;
};

}  // namespace game
