/*
 * Works out, from the input, where the brush starts, where it may walk and where its mirror image
 * lands. The mirrored styles confine the walk to the right part of the constraints, and
 * GetMirrowedPos supplies the left part.
 */
#include "world/gen/IslandGenStyle.h"

#include "world/gen/GenerationError.h"

#include <stdexcept>

namespace game {
namespace {
[[noreturn]] void BadStyle() {
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'Style')");
}
}  // namespace

IslandGenStyle::IslandGenStyle(const IslandGenInput& input) : _input(input) {
    const RectInt& c = input.Constraints;
    if (c.size.x % 2 != 0) throw GenerationError("Constraints.size.x must be divisible by 2.");
    int span = 0;
    switch (input.Style) {
        case EIslandGenStyle::MirrorOdd:
            if (input.DiggerSize.x % 2 != 0)
                throw GenerationError("DiggerSize.x must be divisible by 2 for MirrorOdd style.");
            // Centres the brush on the middle line: constraints 0..20 and a brush 4 wide give span
            // 16 and start 8, so it covers 8 to 12.
            span = c.size.x - input.DiggerSize.x;
            break;
        case EIslandGenStyle::MirrorEven:
        case EIslandGenStyle::Asymmetrical:
            span = c.size.x;
            break;
        default:
            BadStyle();
    }
    _diggerStartPos = {c.min.x + span / 2, c.min.y};
    if (input.Style == EIslandGenStyle::Asymmetrical)
        _diggerConstraints = c;
    else
        _diggerConstraints = RectInt(_diggerStartPos, c.max() - _diggerStartPos);
}

std::optional<glm::ivec2> IslandGenStyle::GetMirrowedPos(const RectInt& brush, int minX) const {
    switch (_input.Style) {
        case EIslandGenStyle::Asymmetrical:
            return std::nullopt;
        case EIslandGenStyle::MirrorEven:
            // With minX 10, a brush 4 wide at 14 lands at 20 - 14 - 4 = 2.
            return glm::ivec2(2 * minX - brush.x() - brush.width(), brush.y());
        case EIslandGenStyle::MirrorOdd:
            // A brush at minX is its own mirror. With minX 8, one at 12 lands at 4.
            if (brush.x() - minX <= 0) return std::nullopt;
            return glm::ivec2(2 * minX - brush.x(), brush.y());
        default:
            BadStyle();
    }
}

}  // namespace game
