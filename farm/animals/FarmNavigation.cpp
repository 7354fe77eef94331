/*
 * Builds the mesh from a layout once, then advances the crowd on it by one time step per Tick.
 */
#include "farm/animals/FarmNavigation.h"

#include "core/utils/GameTime.h"
#include "farm/animals/FarmNavGeometry.h"
#include "farm/layout/FarmLayout.h"

namespace game {

FarmNavigation::FarmNavigation() : FarmNavigation(FarmLayout::Load()) {}

// An empty deltaTime falls back to the game clock, so a caller can drive the crowd with its own
// steps.
FarmNavigation::FarmNavigation(const FarmLayout& layout, std::function<float()> deltaTime)
    : _deltaTime(deltaTime ? std::move(deltaTime) : GameTime::DeltaTime) {
    _mesh.Build(FarmNavGeometry(layout));
    _crowd = std::make_unique<engine::NavCrowd>(_mesh);
}

void FarmNavigation::Tick() {
    _crowd->Update(_deltaTime());
}

}  // namespace game
