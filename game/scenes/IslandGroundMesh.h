#pragma once
// The island's ground slabs as one mesh: the generated cells are rectangles of whole metres
// whose tops are the ground plane (y = 0), `depth` deep. Only what can show is kept: the sides
// that face open water (where two cells meet, neither side shows) and the tops not under the
// ground colour plane (`coveredTop`, which lies `coverHeight` above them; the sides under it rise
// to meet its edge, so no sliver of water shows between). The camera never looks from below, so
// there are no undersides.

#include "world/gen/IslandCellData.h"
#include "world/grid/RectInt.h"

#include "engine/render/Mesh.h"

#include <optional>
#include <vector>

namespace game {

engine::Mesh IslandGroundMesh(const std::vector<IslandCellData>& cells, float depth,
                              const std::optional<RectInt>& coveredTop, float coverHeight = 0.0f);

}  // namespace game
