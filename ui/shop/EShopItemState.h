#pragma once
// An item of the skin shop: not owned (None), previewed, owned, or owned and worn.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EShopItemState : int32_t {
    None = 0,
    Preview = 1,
    Bought = 2,
    Selected = 3,
};

inline bool IsBought(EShopItemState state) {
    return static_cast<int32_t>(state) > 1;
}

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
