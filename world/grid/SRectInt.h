#pragma once
// Serialisable integer rectangle (min corner and size); converts to and from RectInt.

#include "world/grid/RectInt.h"
#include "world/grid/SVector2Int.h"

namespace game {

struct SRectInt {
    SVector2Int min;
    SVector2Int size;

    constexpr SRectInt() = default;
    constexpr SRectInt(SVector2Int min_, SVector2Int size_) : min(min_), size(size_) {}
    constexpr SRectInt(const RectInt& r) : min(r.min), size(r.size) {}
    constexpr operator RectInt() const { return {glm::ivec2(min), glm::ivec2(size)}; }
    constexpr bool operator==(const SRectInt&) const = default;
};

}  // namespace game
