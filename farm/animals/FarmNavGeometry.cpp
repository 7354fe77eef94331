/*
 * Turns the layout's boxes into input for a navigation mesh: flat ground at the top faces of the
 * ground and bridge, and one solid box per building.
 */
#include "farm/animals/FarmNavGeometry.h"

namespace game {

namespace {

void AddTop(engine::NavGeometry& g, const FarmLayout::Box& box) {
    const glm::vec3 h = box.Size * 0.5f;
    const float top = box.Center.y + h.y;
    g.AddGround({box.Center.x - h.x, top, box.Center.z - h.z}, {box.Center.x + h.x, top, box.Center.z + h.z});
}

}  // namespace

engine::NavGeometry FarmNavGeometry(const FarmLayout& layout) {
    engine::NavGeometry g;
    AddTop(g, layout.Ground);
    AddTop(g, layout.Bridge);
    const float groundTop = layout.Ground.Center.y + layout.Ground.Size.y * 0.5f;
    for (const auto& b : layout.Buildings) {
        // Raising the centre by half the height rests the block on the ground top, at groundTop +
        // 1.25; the building's own y is not used.
        const glm::vec3 h = kBuildingObstacleSize * 0.5f;
        g.AddObstacleBox({b.Position.x, groundTop + h.y, b.Position.z}, h);
    }
    return g;
}

}  // namespace game
