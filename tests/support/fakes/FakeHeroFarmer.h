#pragma once
// The hero's farmer side as the farm's buildings see it: a backpack that is there or not, the
// goods flown in, and a list of carried goods handed out last first.

#include "farm/goods/Goods.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/IHeroFarmer.h"

#include <algorithm>
#include <vector>

namespace game::testing {

class FakeFarmerBackpack final : public IFarmerBackpack {};

class FakeHeroFarmer final : public IHeroFarmer {
public:
    IFarmerBackpack* FarmerBackpack() const override { return hasBackpack ? &_backpack : nullptr; }
    IFarmerMoneyLoader* FarmerMoneyLoader() const override { return nullptr; }
    void LoadGoodsVisual(Goods& goods) override { received.push_back(&goods); }
    Goods* UnloadGoods(EGoods type) override {
        auto it = std::find_if(carried.rbegin(), carried.rend(), [type](Goods* g) { return g->Type() == type; });
        if (it == carried.rend()) return nullptr;
        Goods* goods = *it;
        carried.erase(std::next(it).base());
        return goods;
    }
    Goods* UnloadGoods() override {
        if (carried.empty()) return nullptr;
        Goods* last = carried.back();
        carried.pop_back();
        return last;
    }
    void Clear() override { carried.clear(); }

    bool hasBackpack = false;
    std::vector<Goods*> received;
    std::vector<Goods*> carried;

private:
    mutable FakeFarmerBackpack _backpack;
};

}  // namespace game::testing
