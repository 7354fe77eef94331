#pragma once
// Buildings of the platform and the farm; keys of building unlocks, names and farm records.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EBuilding : int32_t {
    None = 0,
    Sell = 1,
    Upgrade = 2,
    Factory = 3,
    Shop = 4,
    Farm = 5,
    Map = 6,
    Garage = 7,
    Hayloft = 8,
    Henhouse = 9,
    Barn = 10,
    Market = 11,
    FarmUpgrade = 12,
    Recycle = 13,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EBuilding> {
    using E = game::EBuilding;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Sell, "Sell"},
        {E::Upgrade, "Upgrade"},
        {E::Factory, "Factory"},
        {E::Shop, "Shop"},
        {E::Farm, "Farm"},
        {E::Map, "Map"},
        {E::Garage, "Garage"},
        {E::Hayloft, "Hayloft"},
        {E::Henhouse, "Henhouse"},
        {E::Barn, "Barn"},
        {E::Market, "Market"},
        {E::FarmUpgrade, "FarmUpgrade"},
        {E::Recycle, "Recycle"},
    };
};
