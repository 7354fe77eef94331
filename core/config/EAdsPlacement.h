/*
 * Numbers the places an ad can be shown from and pairs each with a text through engine::EnumNames.
 * AdsConfig::GetPlacement falls back to that text when its map has no entry, so the table is part
 * of what the ads layer receives. The upgrade and boost blocks repeat the order of EUpgrade and
 * EBoost at fixed offsets, which ties this numbering to those two enumerations.
 */
#pragma once
// Ad placements; their names are the placement names sent to the ads layer unless
// the ads record maps them to other texts.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

// There is no None here: zero is Gameplay, so a value-initialized placement already names a real
// one.
enum class EAdsPlacement : int32_t {
    Gameplay = 0,
    SellBoost = 1,
    Upgrade = 2,
    TripleGem = 3,
    Boost = 4,
    HudBoost = 5,
    Trolley = 6,
    NextSawCycle = 7,
    BonusForUpgrade = 8,
    // From here to Upgrade_HayloftCapacity each value is the EUpgrade number plus 8: SawCount 1
    // gives 9, HayloftCapacity 18 gives 26. EUpgrade::None would land on 8, BonusForUpgrade, so it
    // has no placement of its own.
    Upgrade_SawCount = 9,
    Upgrade_ProngsCount = 10,
    Upgrade_RotationSpeed = 11,
    Upgrade_TrunkSize = 12,
    Upgrade_WheelCount = 13,
    Upgrade_TrolleySpeed = 14,
    Upgrade_TrolleyCapacity = 15,
    Upgrade_FarmerSawSpeed = 16,
    Upgrade_FarmerProngsCount = 17,
    Upgrade_FarmerBackpackCapacity = 18,
    Upgrade_HenhouseCapacity = 19,
    Upgrade_HenhouseChickenAmount = 20,
    Upgrade_BarnCapacity = 21,
    Upgrade_BarnCowAmount = 22,
    Upgrade_EmployeeSpeed = 23,
    Upgrade_EmployeeCapacity = 24,
    Upgrade_EmployeeCount = 25,
    Upgrade_HayloftCapacity = 26,
    // The boost block is the EBoost number plus 26: GatherArea 1 gives 27, MaxDamage 4 gives 30.
    // EBoost::None would land on 26, an upgrade placement.
    Boost_GatherArea = 27,
    Boost_BladeSize = 28,
    Boost_EndlessTrunk = 29,
    Boost_MaxDamage = 30,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EAdsPlacement> {
    using E = game::EAdsPlacement;
    // Renaming a text here changes the placement name of every entry that the Placements map
    // leaves out.
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::Gameplay, "Gameplay"},
        {E::SellBoost, "SellBoost"},
        {E::Upgrade, "Upgrade"},
        {E::TripleGem, "TripleGem"},
        {E::Boost, "Boost"},
        {E::HudBoost, "HudBoost"},
        {E::Trolley, "Trolley"},
        {E::NextSawCycle, "NextSawCycle"},
        {E::BonusForUpgrade, "BonusForUpgrade"},
        {E::Upgrade_SawCount, "Upgrade_SawCount"},
        {E::Upgrade_ProngsCount, "Upgrade_ProngsCount"},
        {E::Upgrade_RotationSpeed, "Upgrade_RotationSpeed"},
        {E::Upgrade_TrunkSize, "Upgrade_TrunkSize"},
        {E::Upgrade_WheelCount, "Upgrade_WheelCount"},
        {E::Upgrade_TrolleySpeed, "Upgrade_TrolleySpeed"},
        {E::Upgrade_TrolleyCapacity, "Upgrade_TrolleyCapacity"},
        {E::Upgrade_FarmerSawSpeed, "Upgrade_FarmerSawSpeed"},
        {E::Upgrade_FarmerProngsCount, "Upgrade_FarmerProngsCount"},
        {E::Upgrade_FarmerBackpackCapacity, "Upgrade_FarmerBackpackCapacity"},
        {E::Upgrade_HenhouseCapacity, "Upgrade_HenhouseCapacity"},
        {E::Upgrade_HenhouseChickenAmount, "Upgrade_HenhouseChickenAmount"},
        {E::Upgrade_BarnCapacity, "Upgrade_BarnCapacity"},
        {E::Upgrade_BarnCowAmount, "Upgrade_BarnCowAmount"},
        {E::Upgrade_EmployeeSpeed, "Upgrade_EmployeeSpeed"},
        {E::Upgrade_EmployeeCapacity, "Upgrade_EmployeeCapacity"},
        {E::Upgrade_EmployeeCount, "Upgrade_EmployeeCount"},
        {E::Upgrade_HayloftCapacity, "Upgrade_HayloftCapacity"},
        {E::Boost_GatherArea, "Boost_GatherArea"},
        {E::Boost_BladeSize, "Boost_BladeSize"},
        {E::Boost_EndlessTrunk, "Boost_EndlessTrunk"},
        {E::Boost_MaxDamage, "Boost_MaxDamage"},
    };
};
