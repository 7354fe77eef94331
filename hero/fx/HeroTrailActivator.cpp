/*
 * Shows or hides one object as the level of one upgrade changes.
 */
#include "hero/fx/HeroTrailActivator.h"

#include "core/profile/GameProfile.h"

#include "engine/core/GameObject.h"

namespace game {

// Adds 1 to the level before comparing, with both range ends included: the range (3, 5) matches
// levels 2, 3 and 4.
bool HeroTrailActivator::IsShown(const std::vector<glm::ivec2>& ranges, int level) {
    for (const auto& r : ranges)
        if (r.x <= level + 1 && level + 1 <= r.y) return true;
    return false;
}

void HeroTrailActivator::Begin() {
    if (!_gameProfile || !_gameObject) return;
    auto it = _gameProfile->Upgrades.find(_upgradeType);
    if (it == _gameProfile->Upgrades.end() || !it->second) return;
    it->second->Subscribe([this](int level) { _gameObject->SetActive(IsShown(_levelRanges, level)); })
        .AddTo(_disposables);
}

}  // namespace game
