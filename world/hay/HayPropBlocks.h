#pragma once
// The platform scene's hay colouring: one block per grass type of the grass-type table, made in
// the initialize step, whose "_Color" is that type's hay colour.

#include "core/config/GrassTypesConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "world/hay/HayPropertyBlock.h"
#include "world/hay/IHayPropBlocks.h"

#include <map>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class HayPropBlocks final : public IHayPropBlocks, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IHayPropBlocks, engine::di::IInitializable>;

    explicit HayPropBlocks(engine::di::Resolver& resolver);
    explicit HayPropBlocks(std::shared_ptr<const GrassTypesConfig> grassTypesConfig);

    void Initialize() override;
    void SetPropertyBlock(Hay& hay, EGrass type) override;

private:
    std::shared_ptr<const GrassTypesConfig> _grassTypesConfig;
    std::map<EGrass, HayPropertyBlock> _hayColors;
};

}  // namespace game
