#pragma once
// Sides and moves on the island grid, in counter-clockwise order from Up. Values index the side
// walls of an island cell and the digger's direction list, so their order matters.

#include "engine/text/EnumNames.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <stdexcept>

namespace game {

enum class EDir : int32_t {
    None = -1,
    Up = 0,
    Left = 1,
    Down = 2,
    Right = 3,
};

namespace EDirExt {

// Up (0, 1), Left (-1, 0), Down (0, -1), Right (1, 0), None (0, 0).
inline glm::ivec2 Vec(EDir dir) {
    switch (dir) {
        case EDir::Up:
            return {0, 1};
        case EDir::Left:
            return {-1, 0};
        case EDir::Down:
            return {0, -1};
        case EDir::Right:
            return {1, 0};
        case EDir::None:
            return {0, 0};
    }
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'dir')");
}

// The opposite side; None stays None.
inline EDir Mirror(EDir dir) {
    if (dir == EDir::None) return EDir::None;
    return static_cast<EDir>((static_cast<int32_t>(dir) + 2) % 4);
}

// Up -> Left -> Down -> Right -> Up; None gives Up.
inline EDir Next(EDir dir) {
    return static_cast<EDir>((static_cast<int32_t>(dir) + 1) % 4);
}

// `clockwise` quarter turns clockwise; None stays None.
inline EDir Rotate(EDir dir, int clockwise) {
    if (dir == EDir::None) return EDir::None;
    const int v = (static_cast<int32_t>(dir) - clockwise % 4 + 4) % 4;
    return static_cast<EDir>(v);
}

}  // namespace EDirExt
}  // namespace game

template <>
struct engine::EnumNames<game::EDir> {
    using E = game::EDir;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"}, {E::Up, "Up"}, {E::Left, "Left"}, {E::Down, "Down"}, {E::Right, "Right"}};
};
