#pragma once
// State of a skin-shop item; stored with the skins the player owns.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EShopItemState : int32_t {
    None = 0,
    Preview = 1,
    Bought = 2,
    Selected = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EShopItemState> {
    using E = game::EShopItemState;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Preview, "Preview"},
        {E::Bought, "Bought"},
        {E::Selected, "Selected"},
    };
};
