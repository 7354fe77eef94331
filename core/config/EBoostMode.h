#pragma once
// When booster pickups spawn; a remote value.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EBoostMode : int32_t {
    None = 0,
    Disabled = 1,
    FromSecondLevel = 2,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EBoostMode> {
    using E = game::EBoostMode;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Disabled, "Disabled"},
        {E::FromSecondLevel, "FromSecondLevel"},
    };
};
