#pragma once
// The island styles: where the digger starts, which part of the constraints it may walk, and
// where a dug brush is mirrored (MirrorOdd: about the middle of the start column; MirrorEven:
// about the line left of it; Asymmetrical: never).

#include "world/gen/IIslandGenStyle.h"
#include "world/gen/IslandGenInput.h"

namespace game {

class IslandGenStyle : public IIslandGenStyle {
public:
    // Throws GenerationError for an odd constraints width or an odd MirrorOdd brush, and
    // std::out_of_range for a style of None or an unknown value.
    explicit IslandGenStyle(const IslandGenInput& input);

    glm::ivec2 DiggerStartPos() const override { return _diggerStartPos; }
    RectInt DiggerConstraints() const override { return _diggerConstraints; }
    std::optional<glm::ivec2> GetMirrowedPos(const RectInt& brush, int diggerConstraintsMinX) const override;

    EIslandGenStyle Style() const { return _input.Style; }
    RectInt Constraints() const { return _input.Constraints; }

private:
    IslandGenInput _input;
    glm::ivec2 _diggerStartPos{0, 0};
    RectInt _diggerConstraints;
};

}  // namespace game
