/*
 * Copies each grass type's hay colour into a block, then hands pieces a pointer to their type's
 * block; until Initialize has run, SetPropertyBlock finds no block and changes nothing.
 */
#include "world/hay/HayPropBlocks.h"

#include "engine/di/Resolver.h"
#include "world/hay/Hay.h"

namespace game {

HayPropBlocks::HayPropBlocks(engine::di::Resolver& resolver) : HayPropBlocks(resolver.Resolve<GrassTypesConfig>()) {}

HayPropBlocks::HayPropBlocks(std::shared_ptr<const GrassTypesConfig> grassTypesConfig)
    : _grassTypesConfig(std::move(grassTypesConfig)) {}

void HayPropBlocks::Initialize() {
    for (const auto& [type, data] : _grassTypesConfig->Types) _hayColors[type] = HayPropertyBlock{data.HayColor};
}

void HayPropBlocks::SetPropertyBlock(Hay& hay, EGrass type) {
    auto block = _hayColors.find(type);
    // An unknown type leaves the piece's present colouring as it was.
    if (block == _hayColors.end()) return;
    // The pointer leads into the map, whose entries do not move when others are added.
    hay.SetPropertyBlock(&block->second);
    hay.Color = _grassTypesConfig->Types.at(type).HayColor;
}

}  // namespace game
