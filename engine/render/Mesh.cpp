/*
 * Holds a triangle mesh's data and generates simple shapes. Each change of vertices or indices,
 * from the constructor, Append or a generator, ends in SetData, which checks the indices, drops
 * the channels, refreshes the bounds and raises the version. Channels come after the vertices,
 * since each is checked against the current vertex count, and setting one raises the version as
 * well.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

// Goes through SetData, so bad indices throw here too, and a mesh built this way starts at version
// 2, not 1.
Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    SetData(std::move(vertices), std::move(indices));
}

// Both checks run before a member is touched, so a throw leaves the old mesh whole. With 3
// vertices, indices 0 to 2 pass and 3 throws.
void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) throw std::invalid_argument("Mesh indices must form whole triangles");
    for (uint32_t i : indices)
        if (i >= vertices.size()) throw std::out_of_range("Mesh index out of range");
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _channels.clear();
    ComputeBounds();
    ++_version;
}

// Works on copies and swaps them in at the end, so `part` may be this very mesh and a throw
// changes nothing.
void Mesh::Append(const Mesh& part, const glm::mat4& transform) {
    std::vector<Vertex> vertices = _vertices;
    std::vector<uint32_t> indices = _indices;
    const auto first = static_cast<uint32_t>(vertices.size());
    // Normals need the inverse transpose to stay square to their faces under uneven scale: where x
    // is doubled, a normal's x is halved. That changes its length, hence the normalising below.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (Vertex v : part._vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normals * v.normal;
        // Normalising a zero vector would divide by zero, so such a vertex keeps the part's own
        // normal.
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        vertices.push_back(v);
    }
    // A mirroring transform turns the faces inside out unless their winding turns too.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Part indices count from the part's first vertex, so they are shifted past those already
    // here. With 4 vertices before it, triangle 0 1 2 becomes 4 5 6, or 4 6 5 when mirrored.
    for (std::size_t i = 0; i + 2 < part._indices.size(); i += 3) {
        indices.push_back(first + part._indices[i]);
        indices.push_back(first + part._indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(first + part._indices[mirrored ? i + 1 : i + 2]);
    }
    SetData(std::move(vertices), std::move(indices));
}

void Mesh::SetChannel(VertexChannel channel) {
    if (channel.location < kFirstChannelLocation || channel.location > kLastChannelLocation)
        throw std::out_of_range("Mesh channel location out of range");
    // Counts floats, not vertices: 4 vertices with 3 components need exactly 12 values.
    if (channel.values.size() != _vertices.size() * static_cast<size_t>(channel.components))
        throw std::invalid_argument("Mesh channel needs one value per vertex");
    // Finds the first channel at or past this location, which keeps the list sorted without
    // duplicates: 10 goes between 8 and 12, while a second 10 replaces the first.
    auto it = std::find_if(_channels.begin(), _channels.end(),
                           [&](const VertexChannel& c) { return c.location >= channel.location; });
    if (it != _channels.end() && it->location == channel.location)
        *it = std::move(channel);
    else
        _channels.insert(it, std::move(channel));
    ++_version;
}

namespace {

// Lays the vectors out end to end, so two vec2 values become x0 y0 x1 y1, the order VertexChannel
// expects.
template <int N, typename V>
VertexChannel Flatten(int location, const std::vector<V>& values) {
    VertexChannel channel{location, N, {}};
    channel.values.reserve(values.size() * N);
    for (const V& v : values)
        for (int c = 0; c < N; ++c) channel.values.push_back(v[c]);
    return channel;
}

}  // namespace

void Mesh::SetChannel(int location, const std::vector<float>& values) {
    SetChannel(VertexChannel{location, 1, values});
}
void Mesh::SetChannel(int location, const std::vector<glm::vec2>& values) {
    SetChannel(Flatten<2>(location, values));
}
void Mesh::SetChannel(int location, const std::vector<glm::vec3>& values) {
    SetChannel(Flatten<3>(location, values));
}
void Mesh::SetChannel(int location, const std::vector<glm::vec4>& values) {
    SetChannel(Flatten<4>(location, values));
}

std::vector<VertexInput> Mesh::Inputs() const {
    std::vector<VertexInput> inputs = {{0, 3}, {1, 3}, {2, 2}};
    for (const VertexChannel& c : _channels) inputs.push_back({c.location, c.components});
    return inputs;
}

void Mesh::ComputeBounds() {
    if (_vertices.empty()) {
        _boundsMin = _boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starts from a real vertex, because starting from zero would stretch the box to the origin
    // for a mesh that lies away from it.
    _boundsMin = _boundsMax = _vertices.front().position;
    for (const Vertex& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v.position);
        _boundsMax = glm::max(_boundsMax, v.position);
    }
}

namespace {

// Adds one quad from its four corners in counter-clockwise order seen from the front.
void AddQuad(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, const glm::vec3& a, const glm::vec3& b,
             const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal) {
    // Taken before the corners are added, so the indices point at them. With 4 vertices present
    // the triangles are 4 5 6 and 4 6 7, sharing the edge from a to c.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, normal, {0.0f, 0.0f}});
    vertices.push_back({b, normal, {1.0f, 0.0f}});
    vertices.push_back({c, normal, {1.0f, 1.0f}});
    vertices.push_back({d, normal, {0.0f, 1.0f}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Mesh Mesh::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    // Corners are not shared between faces, as each face needs its own normal and uv: 6 faces of 4
    // vertices and 6 indices.
    v.reserve(24);
    i.reserve(36);
    AddQuad(v, i, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});       // +Z
    AddQuad(v, i, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});  // -Z
    AddQuad(v, i, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});       // +X
    AddQuad(v, i, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});  // -X
    AddQuad(v, i, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});       // +Y
    AddQuad(v, i, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});  // -Y
    return Mesh(std::move(v), std::move(i));
}

Mesh Mesh::Plane(const glm::vec2& size, int subdivisions) {
    // Zero or negative subdivisions give one quad. A side of n quads has n + 1 vertices, so n = 2
    // makes 9 vertices and 24 indices.
    const int n = std::max(1, subdivisions);
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    v.reserve(static_cast<size_t>((n + 1) * (n + 1)));
    i.reserve(static_cast<size_t>(n * n * 6));
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / n;
            const float t = static_cast<float>(z) / n;
            // Rows run from +z to -z as t grows; the winding below relies on this to face up.
            v.push_back({{(u - 0.5f) * size.x, 0.0f, (0.5f - t) * size.y}, {0, 1, 0}, {u, t}});
        }
    }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(n); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(n); ++x) {
            // With n = 2 a row holds 3 vertices, so the quad at x = 1, z = 1 starts at 4 and gives
            // 4 5 8 and 4 8 7.
            const uint32_t a = z * row + x;
            i.insert(i.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    return Mesh(std::move(v), std::move(i));
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    const int n = std::max(3, segments);
    const float h = height * 0.5f;
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    // Side: two rings with outward normals (the seam repeats the first column for its uv).
    for (int s = 0; s <= n; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / n;
        // The minus makes the angle turn from +X towards -Z, counter-clockwise seen from above,
        // which the side and cap windings count on.
        const glm::vec3 dir(std::cos(a), 0.0f, -std::sin(a));
        const float u = static_cast<float>(s) / n;
        v.push_back({dir * radius + glm::vec3(0, -h, 0), dir, {u, 0.0f}});
        v.push_back({dir * radius + glm::vec3(0, h, 0), dir, {u, 1.0f}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(n); ++s) {
        // Each column adds its bottom vertex and then its top one, so column s starts at 2s: s = 1
        // gives 2 4 5 and 2 5 3.
        const uint32_t a = s * 2;
        i.insert(i.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    // Caps as fans around a centre vertex.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const glm::vec3 normal(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
        const uint32_t centre = static_cast<uint32_t>(v.size());
        v.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
        for (int s = 0; s < n; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / n;
            const float c = std::cos(a), sn = -std::sin(a);
            v.push_back({{c * radius, y, sn * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(n); ++s) {
            const uint32_t a = centre + 1 + s;
            // The remainder closes the fan: with n = 3, the last slice (s = 2) joins back to rim
            // vertex centre + 1.
            const uint32_t b = centre + 1 + (s + 1) % static_cast<uint32_t>(n);
            // The bottom cap is seen from below, where the same order would run clockwise, so it
            // is turned round.
            if (cap == 0)
                i.insert(i.end(), {centre, a, b});
            else
                i.insert(i.end(), {centre, b, a});
        }
    }
    return Mesh(std::move(v), std::move(i));
}

}  // namespace engine
