/*
 * Finds a booster by linear scan and returns a reference into Boosters, valid only while that
 * vector is neither changed nor destroyed.
 */
#include "core/config/BoostsConfig.h"

#include "engine/text/EnumNames.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

const BoostData& BoostsConfig::GetBoostData(EBoost type) const {
    for (const auto& boost : Boosters)
        if (boost.Type == type) return boost;
    throw std::out_of_range(fmt::format("Boost data of type {} not found in config!", engine::EnumName(type)));
}

}  // namespace game
