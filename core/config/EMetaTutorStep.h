#pragma once
// Steps of the farm meta-tutorial. The current step is saved in the player's profile, so the
// numeric values are part of the save format and never change.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EMetaTutorStep : std::int32_t {
    None = 0,
    TakeHay = 1,
    GiveHay = 2,
    WaitForEgg = 3,
    TakeEgg = 4,
    SellEgg = 5,
    WaitMoney = 6,
    TakeMoney = 7,
    GoToFarmUpgrade = 8,
    BuyHenhouseUpgrade = 9,
    LookAtNewChicken = 10,
    Completed = 11,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EMetaTutorStep> {
    using E = game::EMetaTutorStep;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::TakeHay, "TakeHay"},
        {E::GiveHay, "GiveHay"},
        {E::WaitForEgg, "WaitForEgg"},
        {E::TakeEgg, "TakeEgg"},
        {E::SellEgg, "SellEgg"},
        {E::WaitMoney, "WaitMoney"},
        {E::TakeMoney, "TakeMoney"},
        {E::GoToFarmUpgrade, "GoToFarmUpgrade"},
        {E::BuyHenhouseUpgrade, "BuyHenhouseUpgrade"},
        {E::LookAtNewChicken, "LookAtNewChicken"},
        {E::Completed, "Completed"},
    };
};
