#pragma once
// How the last upgrade level was obtained: paid or granted by a rewarded ad.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EUpgradeBuyType : int32_t {
    None = 0,
    Currency = 1,
    Reward = 2,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EUpgradeBuyType> {
    using E = game::EUpgradeBuyType;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Currency, "Currency"},
        {E::Reward, "Reward"},
    };
};
