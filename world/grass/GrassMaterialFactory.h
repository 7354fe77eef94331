#pragma once
// Makes the island's runtime grass materials: a copy of the source material's look (the blade
// colours of the grass type using it) plus the mask with its offset, the noise texture, the two
// fixed blade rotations, the bend force and the density.

#include "world/grass/IGrassMaterialFactory.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IGrassManager;
class IGrassMap;
class IGrassNoiseGen;
struct GrassConfig;
struct GrassTypesConfig;

class GrassMaterialFactory final : public IGrassMaterialFactory {
public:
    struct Collaborators {
        std::shared_ptr<IGrassManager> grassManager;
        std::shared_ptr<IGrassNoiseGen> grassNoiseGen;
        std::shared_ptr<IGrassMap> grassMap;
        std::shared_ptr<const GrassConfig> grassConfig;
        std::shared_ptr<const GrassTypesConfig> grassTypesConfig;  // optional: blade colours
    };

    explicit GrassMaterialFactory(engine::di::Resolver& resolver);
    explicit GrassMaterialFactory(Collaborators deps);

    std::shared_ptr<GrassMaterial> Create(const MaterialName& source) override;

private:
    Collaborators _d;
};

}  // namespace game
