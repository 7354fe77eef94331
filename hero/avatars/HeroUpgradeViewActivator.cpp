/*
 * Keeps an upgrade's child views in step with its level. Begin subscribes to the level and to the
 * upgrade cycle, and either one reruns Refresh, which works out the index anew and sets every
 * child.
 */
#include "hero/avatars/HeroUpgradeViewActivator.h"

#include "core/profile/GameProfile.h"

#include "engine/core/GameObject.h"

namespace game {

void HeroUpgradeViewActivator::Refresh() {
    auto it = _gameProfile->Upgrades.find(_type);
    // A missing or null entry counts as level 0, and without an index function the first child is
    // shown.
    int level = (it != _gameProfile->Upgrades.end() && it->second) ? it->second->Value() : 0;
    int v = _getUpgradeViewIndex ? _getUpgradeViewIndex(_type, level) : 0;
    engine::Transform& t = GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) t.GetChild(i)->GetGameObject().SetActive(static_cast<int>(i) == v);
}

void HeroUpgradeViewActivator::Begin() {
    if (!_gameProfile) return;
    auto it = _gameProfile->Upgrades.find(_type);
    if (it != _gameProfile->Upgrades.end() && it->second)
        it->second->Subscribe([this] { Refresh(); }).AddTo(_disposables);
    _gameProfile->UpgradeCycle.Subscribe([this] { Refresh(); }).AddTo(_disposables);
}

}  // namespace game
