#pragma once
// One grass block of an island scene: a one-metre cell with its grass type, placed by the island
// generator. Its levels of detail get their blade mesh and runtime material from the grass
// manager; the grass renderer batches the cells per chunk from them.

#include "core/config/ConfigTypes.h"
#include "core/config/EGrass.h"
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace game {

struct GrassMaterial;

// One level of detail of a cell: which generated mesh it shows and with which material.
struct GrassCellLod {
    GrassCellLod() = default;
    explicit GrassCellLod(MaterialName source) : SourceMaterial(std::move(source)) {}

    MaterialName SourceMaterial;  // set when the cell is made (its grass type's material)
    int MeshIndex = -1;
    std::shared_ptr<GrassMaterial> Material;
    bool Enabled = true;
};

class GrassCell final : public engine::Component {
public:
    EGrass Type = EGrass::None;
    std::vector<GrassCellLod> LODs;

    // World (x, z) of the cell rounded to whole metres, halves to the even integer.
    glm::ivec2 GridPos() const;
};

}  // namespace game
