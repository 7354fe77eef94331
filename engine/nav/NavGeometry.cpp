/*
 * Collects triangles in one shared mesh: both shape helpers build local vertices and indices and
 * hand them to AddTriangles, which appends them with one area and one obstacle flag per triangle.
 */
#include "engine/nav/NavGeometry.h"

namespace engine {

void NavGeometry::AddTriangles(const std::vector<glm::vec3>& verts, const std::vector<int>& idx, uint8_t area,
                               bool isObstacle) {
    // Incoming indices count from the start of verts, so they shift by the vertices already
    // stored; with 4 stored, index 2 becomes 6. Reading the size after the insert would break
    // this.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices.push_back(base + idx[i]);
        indices.push_back(base + idx[i + 1]);
        indices.push_back(base + idx[i + 2]);
        areas.push_back(area);
        obstacle.push_back(isObstacle);
    }
}

void NavGeometry::AddGround(const glm::vec3& min, const glm::vec3& max, uint8_t area) {
    const float y = min.y;
    // Counter-clockwise seen from above, so the normal points up.
    AddTriangles({{min.x, y, min.z}, {min.x, y, max.z}, {max.x, y, max.z}, {max.x, y, min.z}}, {0, 1, 2, 0, 2, 3}, area,
                 false);
}

void NavGeometry::AddObstacleBox(const glm::vec3& c, const glm::vec3& h) {
    std::vector<glm::vec3> v;
    // Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        v.push_back({c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)});
    // Faces of the box; the winding does not matter for solid triangles.
    AddTriangles(
        v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3},
        kNavWalkableArea, true);
    solidBoxes.push_back({c - h, c + h});
}

}  // namespace engine
