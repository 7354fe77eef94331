#pragma once
// Makes one blade mesh per grass level of detail (initialize step): n x n blades per metre cell,
// each a tip-up triangle with its slot, jittered spot and random height. One mesh serves every
// cell of its level; cutting never rebuilds them.

#include "world/grass/IGrassMeshGen.h"

#include "engine/core/Random.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"

#include <glm/vec2.hpp>

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

struct GrassConfig;

class GrassMeshGen final : public IGrassMeshGen, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassMeshGen, engine::di::IInitializable>;

    explicit GrassMeshGen(engine::di::Resolver& resolver);
    explicit GrassMeshGen(std::shared_ptr<const GrassConfig> grassConfig, std::uint64_t seed = 0x6A55);

    void Initialize() override;
    const std::vector<GrassBladeMesh>& Meshes() const override { return _meshes; }

    // The mesh of n x n blades of width w, heights drawn from `height` (x min, y max).
    static GrassBladeMesh Make(int n, float w, glm::vec2 height, engine::Random& random);

private:
    std::shared_ptr<const GrassConfig> _grassConfig;
    engine::Random _random;
    std::vector<GrassBladeMesh> _meshes;
};

}  // namespace game
