#pragma once
// A triangle mesh kept on the CPU (vertices and 32-bit indices) and uploaded by the device when
// it changed. The game has no model files: its low-poly shapes come from the generators below.
//
// Shaders read each vertex at inputs 0 (position), 1 (normal) and 2 (uv). A mesh may carry more
// per-vertex values as channels: 1 to 4 floats a vertex at an input of their own, from
// kFirstChannelLocation on (3 to 7 are the instance's in instanced draws).

#include "engine/render/GpuResource.h"
#include "engine/render/Vertex.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// One per-vertex input a shader can read from a mesh: its location and its floats a vertex.
struct VertexInput {
    int location = 0;
    int components = 0;
    bool operator==(const VertexInput&) const = default;
};

struct VertexChannel {
    int location = 0;
    int components = 0;
    std::vector<float> values;  // components floats per vertex, in vertex order
};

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

    // Adds `part` moved by `transform` (normals turned with it), so parts of one material draw
    // as one mesh. Channels are dropped, as with SetData.
    void Append(const Mesh& part, const glm::mat4& transform);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // Replacing the data bumps the version, so the device uploads it again. It also drops the
    // channels: they belong to the vertices they were set for.
    void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    static constexpr int kFirstChannelLocation = 8;
    static constexpr int kLastChannelLocation = 15;
    // Sets (or replaces) the channel at that input, one value per vertex. Throws when the
    // location is outside the channels' range or the count differs from the vertices'.
    void SetChannel(int location, const std::vector<float>& values);
    void SetChannel(int location, const std::vector<glm::vec2>& values);
    void SetChannel(int location, const std::vector<glm::vec3>& values);
    void SetChannel(int location, const std::vector<glm::vec4>& values);
    const std::vector<VertexChannel>& Channels() const { return _channels; }
    // Every input the mesh feeds: the vertex's three, then the channels by location.
    std::vector<VertexInput> Inputs() const;

    // Axis-aligned bounds of the vertices (both zero for an empty mesh).
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }

    uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    void ComputeBounds();
    void SetChannel(VertexChannel channel);

    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<VertexChannel> _channels;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

}  // namespace engine
