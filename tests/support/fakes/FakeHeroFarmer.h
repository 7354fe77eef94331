/*
 * Pairs a mostly inert backpack with a farmer that keeps separate lists of goods received and
 * goods carried. Goods flown in are only recorded, so they cannot be unloaded unless a test also
 * puts them in the carried list. Both unload methods remove what they return and give null when
 * nothing fits. The backpack reports itself empty and takes nothing, with only its free space
 * adjustable.
 */
#pragma once
// The hero's farmer side as the farm's buildings see it: a backpack that is there or not, the
// goods flown in, and a list of carried goods handed out last first.

#include "engine/rx/ReactiveProperty.h"
#include "farm/goods/Goods.h"
#include "hero/avatars/IFarmerBackpack.h"
#include "hero/facade/IHeroFarmer.h"

#include <algorithm>
#include <vector>

namespace game::testing {

class FakeFarmerBackpack final : public IFarmerBackpack {
public:
    engine::rx::ReactiveCommand<>& OnStart() override { return _onStart; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const override { return _isEmpty; }
    int FreeSpace() const override { return freeSpace; }
    int Count() const override { return 0; }
    void LoadGoods(Goods&) override {}
    void LoadGoodsVisual(Goods&, std::function<void()>) override {}
    Goods* UnloadGoods(EGoods) override { return nullptr; }
    Goods* UnloadGoods() override { return nullptr; }
    bool HasGoods(EGoods) const override { return false; }
    void Clear() override {}

    int freeSpace = 100;

private:
    engine::rx::ReactiveCommand<> _onStart;
    engine::rx::ReactiveProperty<bool> _isEmpty{true};
};

class FakeHeroFarmer final : public IHeroFarmer {
public:
    IFarmerBackpack* FarmerBackpack() const override { return hasBackpack ? &_backpack : nullptr; }
    IFarmerMoneyLoader* FarmerMoneyLoader() const override { return nullptr; }
    void LoadGoodsVisual(Goods& goods) override { received.push_back(&goods); }
    Goods* UnloadGoods(EGoods type) override {
        // Searches from the back, so the latest match wins: with types X, Y, X, Z, asking for X
        // takes index 2.
        auto it = std::find_if(carried.rbegin(), carried.rend(), [type](Goods* g) { return g->Type() == type; });
        if (it == carried.rend()) return nullptr;
        Goods* goods = *it;
        // A reverse iterator's base is one element past the one it refers to, so it is advanced
        // once first. For a match at index 2, base() alone would erase index 3.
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

    FakeFarmerBackpack& Backpack() { return _backpack; }

    bool hasBackpack = false;
    std::vector<Goods*> received;
    std::vector<Goods*> carried;

private:
    // Mutable because the const getter hands out a non-const pointer to it.
    mutable FakeFarmerBackpack _backpack;
};

}  // namespace game::testing
