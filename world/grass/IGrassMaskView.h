#pragma once
// The island's cut mask as read from outside the map that owns it: the map's own bytes, one per
// texel (255 standing, 0 cut; row-major, row 0 at the grass area's minimum z), and an event per
// cleared texel. The saver packs chunks straight from these bytes, so no second picture of the
// mask exists.

#include "world/grass/ErasedTexel.h"

#include "engine/rx/Observable.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>

namespace game {

class IGrassMaskView {
public:
    virtual ~IGrassMaskView() = default;

    // Texels across and down; (0, 0) before the mask is built and once it is destroyed.
    virtual glm::ivec2 MaskSize() const = 0;
    // The MaskSize().x bytes of row y (0 <= y < MaskSize().y).
    virtual std::span<const std::uint8_t> MaskRow(int y) const = 0;
    // One per cleared texel, raised inside the erase pass; `texel` is its index in the mask.
    virtual engine::rx::Observable<ErasedTexel> ErasedOne() const = 0;
};

}  // namespace game
