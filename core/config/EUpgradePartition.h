#pragma once
// Tabs of the upgrade screens, each grouping a few upgrades.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EUpgradePartition : int32_t {
    None = 0,
    Mower = 1,
    Saw = 2,
    Truck = 3,
    Trolley = 4,
    Animals = 5,
    Staff = 6,
    FarmBuildings = 7,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EUpgradePartition> {
    using E = game::EUpgradePartition;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},       {E::Mower, "Mower"},     {E::Saw, "Saw"},     {E::Truck, "Truck"},
        {E::Trolley, "Trolley"}, {E::Animals, "Animals"}, {E::Staff, "Staff"}, {E::FarmBuildings, "FarmBuildings"},
    };
};
