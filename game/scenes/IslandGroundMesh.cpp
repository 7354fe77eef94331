/*
 * Rasterises the cells into a byte grid of land metres, then scans that grid for the faces that
 * can show. Neighbouring metres with the same kind of face are merged into runs, and each run
 * becomes one quad through AddQuad, which appends to the shared vertex and index lists. The grid
 * must be filled before the scans, because the sides, the tops and the cover tests all ask it or
 * the covered rectangle about single metres.
 */
#include "game/scenes/IslandGroundMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace game {

namespace {

// Counter-clockwise seen from the side `normal` points to.
void AddQuad(std::vector<engine::Vertex>& v, std::vector<std::uint32_t>& i, const glm::vec3& a, const glm::vec3& b,
             const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal) {
    // Taken before the corners are pushed, so the six indices below point at this quad's own four
    // vertices.
    const auto first = static_cast<std::uint32_t>(v.size());
    v.push_back({a, normal, {0.0f, 0.0f}});
    v.push_back({b, normal, {1.0f, 0.0f}});
    v.push_back({c, normal, {1.0f, 1.0f}});
    v.push_back({d, normal, {0.0f, 1.0f}});
    // The winding is checked against the normal, so callers only name the corners in order.
    const glm::vec3 facing = glm::cross(b - a, c - a);
    // A side 3 long and 2 deep gives a cross product of (0, 0, 6): with normal +z the order
    // stands, with -z both triangles are flipped.
    if (glm::dot(facing, normal) >= 0.0f)
        i.insert(i.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    else
        i.insert(i.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

}  // namespace

engine::Mesh IslandGroundMesh(const std::vector<IslandCellData>& cells, float depth,
                              const std::optional<RectInt>& coveredTop, float coverHeight) {
    // The cells' union on a metre grid with a free border, so every neighbour look-up is inside.
    glm::ivec2 lo(INT_MAX), hi(INT_MIN);
    // The bounds start inverted, so the first usable cell sets both ends.
    for (const IslandCellData& c : cells) {
        // A cell without area must not stretch the bounds. The fill loop below needs no such test,
        // as it runs zero times for one.
        if (c.Scale.x <= 0 || c.Scale.y <= 0) continue;
        lo = glm::min(lo, c.Pos);
        hi = glm::max(hi, c.Pos + c.Scale);
    }
    std::vector<engine::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Without a usable cell the bounds are still inverted. Leaving here with an empty mesh keeps
    // the width and height below from overflowing.
    if (lo.x >= hi.x || lo.y >= hi.y) return engine::Mesh(std::move(vertices), std::move(indices));
    // One metre of water on each side: a single 3 by 2 cell at (0, 0) gives a grid from (-1, -1)
    // to (4, 3), so w = 5 and h = 4.
    lo -= 1;
    hi += 1;
    const int w = hi.x - lo.x, h = hi.y - lo.y;
    // Row by row along z. The cast comes first so that the product is worked out in size_t.
    std::vector<std::uint8_t> land(static_cast<size_t>(w) * h, 0);
    // Overlapping cells just mark the same metre again, so they add no faces.
    for (const IslandCellData& c : cells)
        for (int z = c.Pos.y; z < c.Pos.y + c.Scale.y; ++z)
            for (int x = c.Pos.x; x < c.Pos.x + c.Scale.x; ++x)
                land[static_cast<size_t>(z - lo.y) * w + (x - lo.x)] = 1;
    // Takes world metres, not grid indices, and counts whatever lies outside the grid as water.
    const auto at = [&](int x, int z) {
        return x >= lo.x && z >= lo.y && x < hi.x && z < hi.y && land[static_cast<size_t>(z - lo.y) * w + (x - lo.x)];
    };
    const float bottom = -depth;
    // Without a rectangle nothing is covered, and every side ends at y = 0.
    const auto covered = [&](int x, int z) { return coveredTop && coveredTop->Contains({x, z}); };
    const auto top = [&](int x, int z) { return covered(x, z) ? coverHeight : 0.0f; };

    // Sides facing -z / +z: runs along x of land metres whose neighbour that way is water.
    for (int dz : {-1, 1})
        for (int z = lo.y; z < hi.y; ++z)
            for (int x = lo.x; x < hi.x;) {
                // The loop header does not advance x: either this skip does, or the run below,
                // which takes at least the metre that passed this test.
                if (!at(x, z) || at(x, z + dz)) {
                    ++x;
                    continue;
                }
                const int start = x;
                // A run has one top height, so it also ends where the cover begins or stops.
                const bool under = covered(x, z);
                while (x < hi.x && at(x, z) && !at(x, z + dz) && covered(x, z) == under) ++x;
                // Metre z spans z to z + 1, so its -z face lies at z and its +z face at z + 1.
                const float edge = static_cast<float>(dz < 0 ? z : z + 1), y = top(start, z);
                AddQuad(vertices, indices, {start, bottom, edge}, {x, bottom, edge}, {x, y, edge}, {start, y, edge},
                        {0.0f, 0.0f, static_cast<float>(dz)});
            }
    // Sides facing -x / +x: runs along z.
    for (int dx : {-1, 1})
        for (int x = lo.x; x < hi.x; ++x)
            for (int z = lo.y; z < hi.y;) {
                // The same scan with the axes swapped: x is fixed and the run grows along z.
                if (!at(x, z) || at(x + dx, z)) {
                    ++z;
                    continue;
                }
                const int start = z;
                const bool under = covered(x, z);
                while (z < hi.y && at(x, z) && !at(x + dx, z) && covered(x, z) == under) ++z;
                const float edge = static_cast<float>(dx < 0 ? x : x + 1), y = top(x, start);
                AddQuad(vertices, indices, {edge, bottom, start}, {edge, bottom, z}, {edge, y, z}, {edge, y, start},
                        {static_cast<float>(dx), 0.0f, 0.0f});
            }
    // Tops, in runs along x, where the colour plane does not lie over them.
    const auto open = [&](int x, int z) { return at(x, z) && !covered(x, z); };
    // Runs are not merged across rows, so an uncovered 3 by 2 island has two top quads and four
    // sides: 24 vertices and 36 indices.
    for (int z = lo.y; z < hi.y; ++z)
        for (int x = lo.x; x < hi.x;) {
            if (!open(x, z)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < hi.x && open(x, z)) ++x;
            AddQuad(vertices, indices, {start, 0.0f, z}, {x, 0.0f, z}, {x, 0.0f, z + 1}, {start, 0.0f, z + 1},
                    {0.0f, 1.0f, 0.0f});
        }
    return engine::Mesh(std::move(vertices), std::move(indices));
}

}  // namespace game
