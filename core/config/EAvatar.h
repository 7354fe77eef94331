#pragma once
// The hero's bodies: walking mower, driven vehicle and farmer with a backpack.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EAvatar : int32_t {
    None = 0,
    Mower = 1,
    Driver = 2,
    Farmer = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EAvatar> {
    using E = game::EAvatar;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Mower, "Mower"},
        {E::Driver, "Driver"},
        {E::Farmer, "Farmer"},
    };
};
