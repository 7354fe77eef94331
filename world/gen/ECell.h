#pragma once
// A cell of the island digger's grids: open water or island ground.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class ECell : int32_t {
    None = 0,
    Island = 1,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ECell> {
    using E = game::ECell;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::None, "None"}, {E::Island, "Island"}};
};
