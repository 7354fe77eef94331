#pragma once
// Goods carried in backpacks and stacks: hay and the farm's products.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EGoods : int32_t {
    None = 0,
    Hay = 1,
    Egg = 2,
    Milk = 3,
    Tomato = 4,
    Strawberry = 5,
    Corn = 6,
    Wool = 7,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EGoods> {
    using E = game::EGoods;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"}, {E::Hay, "Hay"},       {E::Egg, "Egg"},
        {E::Milk, "Milk"}, {E::Tomato, "Tomato"}, {E::Strawberry, "Strawberry"},
        {E::Corn, "Corn"}, {E::Wool, "Wool"},
    };
};
