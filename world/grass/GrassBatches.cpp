/*
 * Build divides the area into chunks, bakes the cells' blades into them in world space, then
 * counts the mask's standing texels; OnCut lowers those counts as grass falls. Baking, counting
 * and cutting find their chunk through ChunkIndexAt, which keeps blades and counts in step.
 */
#include "world/grass/GrassBatches.h"

#include "world/grass/GrassCell.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/GrassMaterial.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace game {

namespace {

// Rounds up so that a leftover strip gets its own chunk: 17 cells by 8 gives 24 / 8 = 3.
int CeilDiv(int v, int by) {
    return v <= 0 ? 0 : (v + by - 1) / by;
}

// A cheap per-blade hash for colour variation that stays put between runs.
float Hash(glm::vec2 p) {
    const float h = std::sin(p.x * 127.1f + p.y * 311.7f) * 43758.5453f;
    // Subtracting the floor gives a value from 0 up to 1 for negative input too: -0.25 becomes
    // 0.75.
    return h - std::floor(h);
}

}  // namespace

void GrassBatches::BakeCell(glm::ivec2 cell, const GrassBladeMesh& mesh, const GrassMaterial& material,
                            std::vector<GrassVertex>& out) {
    // Applied right to left: a vertex gets the blade's own yaw first, then RotationAxis, then
    // RotationY.
    const glm::mat4 rotation = material.RotationY * material.RotationAxis;
    const glm::vec3 base(material.BaseColor);
    const glm::vec3 tip(material.TipColor);
    const int blades = mesh.BladeCount();
    for (int b = 0; b < blades; ++b) {
        // Blade b owns three consecutive vertices and three indices. Its spot and height are read
        // from the first vertex and used for all three.
        const int k = 3 * b;
        const glm::vec4 uv0 = mesh.uv0[k];
        const float h = mesh.uv1[k].x;
        // Cell (4, 2) with spot (0.25, 0.5) puts the root at (4.25, 2.5).
        const glm::vec2 root = glm::vec2(cell) + glm::vec2(uv0.z, uv0.w);
        const float shade = 0.85f + 0.3f * Hash(root);
        // Each blade turns on its own a little, so the lawn shows blade faces from every side.
        const float yaw = (Hash(root + glm::vec2(17.0f, 5.0f)) - 0.5f) * 3.14159265f;
        // The yaw lies between -90 and 90 degrees.
        const glm::mat4 blade = rotation * glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0));
        // Triangle order as generated: tip, second base corner, first base corner.
        for (int m = 0; m < 3; ++m) {
            const std::uint32_t index = mesh.triangles[k + m];
            glm::vec3 local = mesh.positions[index];
            // Tested before the height is applied; a blade of height 0.4 would otherwise have its
            // tip taken for a base corner.
            const bool isTip = local.y > 0.5f;
            local.y *= h;
            // The zero w keeps this a pure rotation about the root.
            const glm::vec3 world = glm::vec3(root.x, 0.0f, root.y) + glm::vec3(blade * glm::vec4(local, 0.0f));
            const glm::vec3 colour = (isTip ? tip : base) * shade;
            out.push_back(GrassVertex{world, {root.x, root.y, isTip ? 1.0f : 0.0f}, colour});
        }
    }
}

void GrassBatches::Build(const std::vector<GrassCell*>& cells, const std::vector<GrassBladeMesh>& meshes,
                         const RectInt& area, const GrassMaskTexture& mask, int density, float maxHeight) {
    _area = area;
    _chunkCount = {CeilDiv(area.size.x, ChunkCells), CeilDiv(area.size.y, ChunkCells)};
    // Drops the chunks of an earlier Build, so blades and counts start from nothing.
    _chunks.assign(static_cast<size_t>(_chunkCount.x) * _chunkCount.y, GrassChunk{});
    for (int cy = 0; cy < _chunkCount.y; ++cy)
        for (int cx = 0; cx < _chunkCount.x; ++cx) {
            GrassChunk& c = _chunks[static_cast<size_t>(cy) * _chunkCount.x + cx];
            // Edge chunks are clipped: in an area 20 cells wide the third chunk covers 4.
            c.cells = RectInt(area.min + glm::ivec2(cx, cy) * ChunkCells, {ChunkCells, ChunkCells}).Intersection(area);
            // The margins leave room for blades that reach beyond the cell they are rooted in.
            c.boundsMin = {static_cast<float>(c.cells.min.x) - 0.5f, 0.0f, static_cast<float>(c.cells.min.y) - 0.5f};
            c.boundsMax = {static_cast<float>(c.cells.max().x) + 0.5f, maxHeight + 0.2f,
                           static_cast<float>(c.cells.max().y) + 0.5f};
            c.lods.resize(meshes.size());
        }
    for (GrassCell* cell : cells) {
        if (cell->Type == EGrass::None) continue;
        const glm::ivec2 p = cell->GridPos();
        const int index = ChunkIndexAt(glm::vec2(p) + 0.5f);
        if (index < 0) continue;
        GrassChunk& chunk = _chunks[index];
        // l picks the chunk's slot, while MeshIndex picks the mesh; the two may differ.
        for (size_t l = 0; l < cell->LODs.size() && l < chunk.lods.size(); ++l) {
            const GrassCellLod& lod = cell->LODs[l];
            if (!lod.Enabled || !lod.Material || lod.MeshIndex < 0 || lod.MeshIndex >= static_cast<int>(meshes.size()))
                continue;
            BakeCell(p, meshes[lod.MeshIndex], *lod.Material, chunk.lods[l]);
        }
    }
    // Standing texels per chunk, from the mask as it is now.
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x) {
            // A value above 128 counts as standing. The density test also guards the division
            // below: at density 4, texel (10, 3) lies (2.5, 0.75) from area.min.
            if (mask.Get(x, y) <= 128 || density <= 0) continue;
            const glm::vec2 pos = glm::vec2(area.min) + glm::vec2(x, y) / static_cast<float>(density);
            const int index = ChunkIndexAt(pos);
            if (index >= 0) ++_chunks[index].standing;
        }
}

// Expects one call per cleared texel, since a repeat would count it twice. The count stops at 0.
void GrassBatches::OnCut(glm::vec2 pos) {
    const int index = ChunkIndexAt(pos);
    if (index >= 0 && _chunks[index].standing > 0) --_chunks[index].standing;
}

int GrassBatches::ChunkIndexAt(glm::vec2 pos) const {
    // Floor, not a plain cast, so -0.5 falls in cell -1 instead of 0. With area.min (-8, 0) and 3
    // chunks per row, (1.5, 9.2) is cell (9, 9), chunk 1 * 3 + 1 = 4. Outside the area the result
    // is -1.
    const int x = static_cast<int>(std::floor(pos.x)) - _area.min.x;
    const int y = static_cast<int>(std::floor(pos.y)) - _area.min.y;
    if (x < 0 || y < 0 || x >= _area.size.x || y >= _area.size.y) return -1;
    return (y / ChunkCells) * _chunkCount.x + x / ChunkCells;
}

size_t GrassBatches::VertexCount(int lod) const {
    size_t n = 0;
    for (const GrassChunk& c : _chunks)
        if (lod < static_cast<int>(c.lods.size())) n += c.lods[lod].size();
    return n;
}

}  // namespace game
