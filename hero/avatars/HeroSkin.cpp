/*
 * Keeps one built object per skin type and leaves at most one of them active. Construct rebuilds
 * the set and then follows the profile's used skin, so a saved change and a shop preview both end
 * in SetActive. SetMainColor looks for the active child instead of asking the map, so it paints
 * whichever skin is on show.
 */
#include "hero/avatars/HeroSkin.h"

#include "core/config/SkinsConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void HeroSkin::Construct(std::shared_ptr<const SkinsConfig> skinsConfig, std::shared_ptr<GameProfile> gameProfile,
                         SkinBuilder builder) {
    _skinsConfig = std::move(skinsConfig);
    _gameProfile = std::move(gameProfile);
    // The old subscription goes before the skins it switches; a second Construct would otherwise
    // leave two handlers running.
    _disposables.Clear();
    Utils::DestroyChildren(GetTransform());
    // The map holds plain pointers to the children just destroyed, so it must be emptied with
    // them.
    _skins.clear();
    if (_skinsConfig && builder)
        for (const auto& [type, config] : _skinsConfig->SkinConfigs)
            if (engine::GameObject* skin = builder(config.Prefab, GetTransform())) {
                skin->SetActive(false);
                _skins[type] = skin;
            }
    if (_gameProfile) _gameProfile->UsedSkin.Subscribe([this](ESkin s) { SetActive(s); }).AddTo(_disposables);
    SetUsed();
}

engine::GameObject* HeroSkin::SkinObject(ESkin type) const {
    auto it = _skins.find(type);
    return it == _skins.end() ? nullptr : it->second;
}

void HeroSkin::SetActive(ESkin type) {
    // A type that was never built hides every skin, yet the driver still moves if the config lists
    // that type.
    for (auto& [t, skin] : _skins) skin->SetActive(t == type);
    if (!_skinsConfig || !_driver) return;
    auto it = _skinsConfig->SkinConfigs.find(type);
    if (it != _skinsConfig->SkinConfigs.end()) _driver->SetLocalPosition(it->second.DriverOffset);
}

void HeroSkin::SetUsed() {
    if (_gameProfile) SetActive(_gameProfile->UsedSkin.Value());
}

engine::MeshRenderer* HeroSkin::ActiveMeshRenderer() const {
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().ActiveSelf())
            return child->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    return nullptr;
}

void HeroSkin::SetMainColor(const Color& color) {
    // Our skins share their material between instances only when built so; setting it on the
    // renderer's material changes that skin.
    if (engine::MeshRenderer* r = ActiveMeshRenderer(); r && r->GetMaterial())
        r->GetMaterial()->SetColor("_Color2", color);
    if (_mower && _mower->GetMaterial()) _mower->GetMaterial()->SetColor("_Color2", color);
}

}  // namespace game
