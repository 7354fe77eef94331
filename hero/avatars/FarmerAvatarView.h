#pragma once
// The farmer body: carries the joint backpack and the money loader (they come with the farm).

#include "hero/avatars/HeroAvatarView.h"

namespace game {

class IFarmerBackpack;
class IFarmerMoneyLoader;

class FarmerAvatarView final : public HeroAvatarView {
public:
    using HeroAvatarView::HeroAvatarView;

    IFarmerBackpack* FarmerBackpack() const { return _farmerBackpack; }
    IFarmerMoneyLoader* FarmerMoneyLoader() const { return _farmerMoneyLoader; }
    void SetFarmer(IFarmerBackpack* backpack, IFarmerMoneyLoader* moneyLoader) {
        _farmerBackpack = backpack;
        _farmerMoneyLoader = moneyLoader;
    }

private:
    IFarmerBackpack* _farmerBackpack = nullptr;
    IFarmerMoneyLoader* _farmerMoneyLoader = nullptr;
};

}  // namespace game
