#pragma once
// A triangle mesh kept on the CPU (vertices and 32-bit indices) and uploaded by the device when
// it changed. The game has no model files: its low-poly shapes come from the generators below.

#include "engine/render/GpuResource.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    // Generated shapes, centred on the origin, counter-clockwise front faces, unit normals.
    // Box: size along x, y, z. Plane: in the XZ plane facing +Y, size along x and z, split into
    // subdivisions x subdivisions quads. Cylinder: along Y, with caps.
    static Mesh Box(const glm::vec3& size);
    static Mesh Plane(const glm::vec2& size, int subdivisions = 1);
    static Mesh Cylinder(float radius, float height, int segments = 16);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // Replacing the data bumps the version, so the device uploads it again.
    void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    // Axis-aligned bounds of the vertices (both zero for an empty mesh).
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    void ComputeBounds();

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

}  // namespace engine
