#pragma once
// A navigation mesh (Recast build, Detour queries) over the ground and obstacles of a scene,
// built once at load. Areas become polygon flags, so a query or an agent walks only the areas of
// its mask.

#include "engine/nav/NavGeometry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A path query's outcome: complete when it reaches the end point's polygon, partial when it ends
// on the polygon nearest to it, invalid when either end finds no polygon.
enum class NavPathStatus { Complete = 0, Partial = 1, Invalid = 2 };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  // the straight path, start to end, on the ground
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

struct NavMeshSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentHeight = 1.0f;
    float agentRadius = 0.2f;
    float agentMaxClimb = 0.3f;
    float maxSlopeDegrees = 45.0f;
    float minRegionSize = 2.0f;  // cells a side; smaller islands are dropped
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces any earlier mesh; false (with a log line) when the geometry yields no walkable
    // polygon, leaving the mesh empty so every query finds nothing.
    bool Build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
    void Clear();

    bool IsBuilt() const;
    int PolygonCount() const;
    const NavMeshSettings& Settings() const { return _settings; }

    // The nearest point of the mesh within maxDistance (in 3D) on the areas of the mask.
    std::optional<glm::vec3> FindNearestPoint(const glm::vec3& position, float maxDistance,
                                              uint32_t areaMask = kNavAllAreas) const;

    // The straight path between the polygons nearest to `from` and `to`, each searched within
    // `searchExtent` (half sizes of a box) on the areas of the mask; false when invalid.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, uint32_t areaMask, NavPath& path,
                       const glm::vec3& searchExtent = glm::vec3(2.0f, 4.0f, 2.0f)) const;

    // Recast rounds a walkable surface up to the next cell, so Detour's points sit this far above
    // the ground they stand for; points handed out here are lowered by it.
    float SurfaceOffset() const { return _settings.cellHeight; }

    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }

private:
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    NavMeshSettings _settings;
    int _polygons = 0;
};

}  // namespace engine
