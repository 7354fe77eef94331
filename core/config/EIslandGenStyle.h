#pragma once
// Island shapes: mirrored about a vertical centre line (through the start column, or between two
// columns) or free. Named in the designers' generation settings.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EIslandGenStyle : int32_t {
    None = 0,
    MirrorOdd = 1,
    MirrorEven = 2,
    Asymmetrical = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EIslandGenStyle> {
    using E = game::EIslandGenStyle;
    static constexpr engine::EnumEntry<E> Entries[] = {{E::None, "None"},
                                                       {E::MirrorOdd, "MirrorOdd"},
                                                       {E::MirrorEven, "MirrorEven"},
                                                       {E::Asymmetrical, "Asymmetrical"}};
};
