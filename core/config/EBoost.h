#pragma once
// Timed boosts of the hero, granted by pickups, rewarded ads and products.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EBoost : int32_t {
    None = 0,
    GatherArea = 1,
    BladeSize = 2,
    EndlessTrunk = 3,
    MaxDamage = 4,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EBoost> {
    using E = game::EBoost;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},           {E::GatherArea, "GatherArea"},
        {E::BladeSize, "BladeSize"}, {E::EndlessTrunk, "EndlessTrunk"},
        {E::MaxDamage, "MaxDamage"},
    };
};
