/*
 * Numbers the upgrades and pairs them with texts through engine::EnumNames. Other code depends on
 * the order too: EUpgradeExt tests the saw upgrades as a range, and EAdsPlacement lists its
 * upgrade placements in the same sequence.
 */
#pragma once
// Every upgrade the player can buy; the key of the upgrade tables and of the saved
// upgrade levels.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EUpgrade : int32_t {
    None = 0,
    // The values 1 to 3 are the range that EUpgradeExt::IsSaws tests, ends included; TrunkSize, 4,
    // is the first one outside.
    SawCount = 1,
    ProngsCount = 2,
    RotationSpeed = 3,
    TrunkSize = 4,
    WheelCount = 5,
    TrolleySpeed = 6,
    TrolleyCapacity = 7,
    FarmerSawSpeed = 8,
    FarmerProngsCount = 9,
    FarmerBackpackCapacity = 10,
    HenhouseCapacity = 11,
    HenhouseChickenAmount = 12,
    BarnCapacity = 13,
    BarnCowAmount = 14,
    EmployeeSpeed = 15,
    EmployeeCapacity = 16,
    EmployeeCount = 17,
    // The last value with a matching placement at plus 8. A next upgrade, 19, would give 27, which
    // is already Boost_GatherArea, so its placement could not keep that offset.
    HayloftCapacity = 18,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EUpgrade> {
    using E = game::EUpgrade;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::SawCount, "SawCount"},
        {E::ProngsCount, "ProngsCount"},
        {E::RotationSpeed, "RotationSpeed"},
        {E::TrunkSize, "TrunkSize"},
        {E::WheelCount, "WheelCount"},
        {E::TrolleySpeed, "TrolleySpeed"},
        {E::TrolleyCapacity, "TrolleyCapacity"},
        {E::FarmerSawSpeed, "FarmerSawSpeed"},
        {E::FarmerProngsCount, "FarmerProngsCount"},
        {E::FarmerBackpackCapacity, "FarmerBackpackCapacity"},
        {E::HenhouseCapacity, "HenhouseCapacity"},
        {E::HenhouseChickenAmount, "HenhouseChickenAmount"},
        {E::BarnCapacity, "BarnCapacity"},
        {E::BarnCowAmount, "BarnCowAmount"},
        {E::EmployeeSpeed, "EmployeeSpeed"},
        {E::EmployeeCapacity, "EmployeeCapacity"},
        {E::EmployeeCount, "EmployeeCount"},
        {E::HayloftCapacity, "HayloftCapacity"},
    };
};
