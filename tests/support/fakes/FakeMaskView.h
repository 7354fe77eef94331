#pragma once
// A cut mask held by hand: bytes to load into and pack from, and its cleared-texel event.

#include "world/grass/ErasedTexel.h"
#include "world/grass/IGrassMaskView.h"

#include "engine/rx/ReactiveCommand.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace game::testing {

class FakeMaskView final : public IGrassMaskView {
public:
    explicit FakeMaskView(glm::ivec2 size) : size(size), bytes(static_cast<size_t>(size.x) * size.y, 0) {}
    glm::ivec2 MaskSize() const override { return size; }
    std::span<const std::uint8_t> MaskRow(int y) const override {
        return {bytes.data() + static_cast<size_t>(y) * size.x, static_cast<size_t>(size.x)};
    }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return erased; }
    // Cuts texel t and says so, as the map's pass would.
    void Cut(glm::ivec2 t) {
        bytes[static_cast<size_t>(t.y) * size.x + t.x] = 0;
        erased.Execute(ErasedTexel{{}, EGrass::Green, t});
    }

    glm::ivec2 size;
    std::vector<std::uint8_t> bytes;
    engine::rx::ReactiveCommand<ErasedTexel> erased;
};

}  // namespace game::testing
