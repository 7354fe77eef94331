#pragma once
// Triangles handed to the navigation-mesh build: the ground agents walk on and the obstacles that
// cut it. Each triangle carries an area id (0..15); an agent's area mask holds bit 1 << id for
// every area it may walk. Obstacle triangles are solid and walkable nowhere.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// The area every ground triangle gets unless told otherwise.
inline constexpr uint8_t kNavWalkableArea = 0;
inline constexpr uint8_t kNavMaxAreas = 16;
inline constexpr uint32_t kNavAllAreas = 0xFFFFu;

struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;    // three a triangle
    std::vector<uint8_t> areas;  // one a triangle: an area id
    std::vector<bool> obstacle;  // one a triangle: solid, never walkable
    struct Box {
        glm::vec3 min, max;
    };
    std::vector<Box> solidBoxes;  // volumes whose whole inside is unwalkable

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    // A flat quad at height y over [min.x, max.x] x [min.z, max.z] (min.y is the height).
    void AddGround(const glm::vec3& min, const glm::vec3& max, uint8_t area = kNavWalkableArea);
    // A solid box (its faces and its inside) that agents walk around.
    void AddObstacleBox(const glm::vec3& center, const glm::vec3& halfExtents);
    // Any triangle list (indices into the given vertices).
    void AddTriangles(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, uint8_t area,
                      bool isObstacle);
};

}  // namespace engine
