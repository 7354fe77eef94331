/*
 * Looks the placement up without inserting, so an entry mapped to empty text is returned as it is.
 */
#include "core/config/AdsConfig.h"

#include "engine/text/EnumNames.h"

namespace game {

std::string AdsConfig::GetPlacement(EAdsPlacement type) const {
    auto it = Placements.find(type);
    return it != Placements.end() ? it->second : engine::EnumName(type);
}

}  // namespace game
