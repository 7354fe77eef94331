#pragma once
// The island's blades baked into plain vertex arrays, one per chunk of 8 x 8 cells and level of
// detail: software rasterisers draw one plain buffer much faster than many instances, and a
// chunk whose grass is all cut is left out of the draw. Each chunk also counts its standing
// texels, kept up to date from the grass map's cleared texels.

#include "world/grass/GrassBladeMesh.h"

#include "core/config/EGrass.h"
#include "world/grid/RectInt.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class GrassCell;
class GrassMaskTexture;
struct GrassMaterial;

// One blade vertex as the grass shader reads it.
struct GrassVertex {
    glm::vec3 position;  // unbent world position
    glm::vec3 root;      // blade root world (x, z), then 0 at the base and 1 at the tip
    glm::vec3 color;
};

struct GrassChunk {
    RectInt cells;  // metre cells covered
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::vector<std::vector<GrassVertex>> lods;  // per level of detail
    int standing = 0;                            // standing texels under the chunk
};

class GrassBatches {
public:
    static constexpr int ChunkCells = 8;

    // Bakes every cell's levels of detail (mesh index and material from the cell) into chunks
    // over `area`; counts standing texels from the mask (density d, texel 0 at area.min).
    void Build(const std::vector<GrassCell*>& cells, const std::vector<GrassBladeMesh>& meshes, const RectInt& area,
               const GrassMaskTexture& mask, int density, float maxHeight);

    // A texel at world (x, z) was cut.
    void OnCut(glm::vec2 pos);

    const std::vector<GrassChunk>& Chunks() const { return _chunks; }
    std::vector<GrassChunk>& Chunks() { return _chunks; }
    size_t VertexCount(int lod) const;
    int ChunkIndexAt(glm::vec2 pos) const;

    // Appends the blades of one cell of mesh `mesh` with the material's rotations and colours.
    static void BakeCell(glm::ivec2 cell, const GrassBladeMesh& mesh, const GrassMaterial& material,
                         std::vector<GrassVertex>& out);

private:
    RectInt _area;
    glm::ivec2 _chunkCount{0};
    std::vector<GrassChunk> _chunks;
};

}  // namespace game
