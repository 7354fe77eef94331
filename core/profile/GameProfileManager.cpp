#include "core/profile/GameProfileManager.h"

#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/di/Resolver.h"

#include <stdexcept>

namespace game {

GameProfileManager::GameProfileManager(engine::di::Resolver& resolver)
    : GameProfileManager(resolver.Resolve<ScenesConfig>()) {}

GameProfileManager::GameProfileManager(std::shared_ptr<const ScenesConfig> scenes) : _scenes(std::move(scenes)) {
    if (!_scenes) throw std::invalid_argument("GameProfileManager needs ScenesConfig");
    _profile = NewProfile(static_cast<int>(_scenes->Islands.size()));
}

void GameProfileManager::Save(bool) {}

void GameProfileManager::ResetProfile() {
    _profile = NewProfile(static_cast<int>(_scenes->Islands.size()));
    Save(false);
}

std::shared_ptr<GameProfile> GameProfileManager::NewProfile(int islandCount) {
    auto profile = std::make_shared<GameProfile>();
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries)
        if (entry.value != EUpgrade::None)
            profile->Upgrades[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    for (const auto& entry : engine::EnumNames<EBuilding>::Entries)
        if (entry.value != EBuilding::None) profile->Buildings[entry.value] = std::make_shared<BuildingProfile>(false);
    for (const auto& entry : engine::EnumNames<EGoods>::Entries) {
        if (entry.value == EGoods::None) continue;
        profile->MarketContent[entry.value] = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
        profile->FarmerBackpackContent[entry.value] = 0;
    }
    profile->Levels.push_back(nullptr);
    for (int n = 1; n <= islandCount; ++n) profile->Levels.push_back(std::make_shared<LevelProfile>(n == 1));
    auto& offer = *profile->Offer;
    offer.NoAdsProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(offer.NoAds);
    offer.FreeTrolleyProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(offer.FreeTrolley);
    offer.CyberOfferProduct = std::make_shared<engine::rx::ReactiveProperty<bool>>(offer.CyberOffer);
    offer.BoughtProducts.emplace();
    return profile;
}

}  // namespace game
