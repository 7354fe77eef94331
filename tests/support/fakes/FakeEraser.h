/*
 * Keeps one sweep, made of a previous centre, a current centre and a radius, and answers the
 * position, size and bounds queries from it. MoveTo chains sweeps end to end, while Sweep sets
 * both ends afresh. ResetCenters then shrinks the sweep to a point at the current centre.
 */
#pragma once
// An eraser moved by hand; a RefTarget so hub tests can watch it die.

#include "world/grass/IGrassCircleEraser.h"

#include "engine/core/RefTarget.h"

namespace game::testing {

class FakeEraser final : public IGrassCircleEraser, public engine::RefTarget {
public:
    explicit FakeEraser(const engine::Transform* parent = nullptr) : parent(parent) {}
    // Moves to `to`, sweeping from the previous centre.
    void MoveTo(glm::vec2 to, float radius) { data = game::EraseData{data.CurrentPosition, to, radius}; }
    void Sweep(glm::vec2 from, glm::vec2 to, float radius) { data = game::EraseData{from, to, radius}; }

    glm::vec2 Center() const override { return data.CurrentPosition; }
    float Radius() const override { return data.Radius; }
    const game::EraseData& EraseData() const override { return data; }
    // The box around both ends, grown by the radius: (0,0) to (4,2) with radius 1 gives (-1,-1) to
    // (5,3).
    GrassRect Bounds() const override {
        const glm::vec2 h(data.Radius);
        return {glm::min(data.PreviousPosition, data.CurrentPosition) - h,
                glm::max(data.PreviousPosition, data.CurrentPosition) + h};
    }
    const engine::Transform* Parent() const override { return parent; }
    void SetActive(bool) override {}
    void ResetCenters() override {
        data.PreviousPosition = data.CurrentPosition;
        ++resets;
    }

    game::EraseData data;
    const engine::Transform* parent;
    int resets = 0;
};

}  // namespace game::testing
