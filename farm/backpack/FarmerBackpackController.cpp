/*
 * Wraps a backpack so that its contents and the per-type counts in the profile change together.
 * Loads and unloads go through to the backpack, and Changed then adjusts the count and asks for a
 * save. Restore works the other way, filling the backpack from the counts, and therefore bypasses
 * Changed. Initialize must run before the backpack raises OnStart, or the restore may be missed.
 * With a null backpack, loading, unloading and clearing do nothing.
 */
#include "farm/backpack/FarmerBackpackController.h"

#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "engine/text/EnumNames.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"
#include "hero/avatars/IFarmerBackpack.h"

namespace game {

FarmerBackpackController::FarmerBackpackController(IFarmerBackpack* backpack, std::shared_ptr<GameProfile> profile,
                                                   std::shared_ptr<IGoodsSpawner> spawner,
                                                   std::shared_ptr<IGameProfileManager> profileManager,
                                                   NextFrame nextFrame)
    : _farmerBackpack(backpack),
      _gameProfile(std::move(profile)),
      _spawner(std::move(spawner)),
      _profileManager(std::move(profileManager)),
      _nextFrame(std::move(nextFrame)) {}

FarmerBackpackController::~FarmerBackpackController() {
    Dispose();
}

void FarmerBackpackController::Initialize() {
    if (!_farmerBackpack) return;
    _subscriptions.Add(_farmerBackpack->OnStart().Subscribe([this] {
        // The scheduled call is kept with the subscriptions, so Dispose can cancel a restore that
        // has not run yet.
        if (_nextFrame)
            _subscriptions.Add(_nextFrame([this] { Restore(); }));
        else
            Restore();
    }));
}

void FarmerBackpackController::SettleOnQuit(engine::rx::Observable<int> quitRequested,
                                            std::function<void()> landFlights) {
    _subscriptions.Add(quitRequested.Subscribe([this, landFlights = std::move(landFlights)](int) {
        // Landing runs the Changed callbacks, so it has to come before the save for those goods to
        // be included.
        if (landFlights) landFlights();
        if (_profileManager) _profileManager->Save(true);
    }));
}

void FarmerBackpackController::Dispose() {
    _subscriptions.Dispose();
}

void FarmerBackpackController::Changed(EGoods type, int delta) {
    _gameProfile->FarmerBackpackContent[type] += delta;
    if (_profileManager) _profileManager->Save(false);
}

void FarmerBackpackController::Restore() {
    bool dropped = false;
    // The counts are taken by reference, so a shortfall is written straight back to the profile.
    for (auto& [type, count] : _gameProfile->FarmerBackpackContent) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            Goods& goods = _spawner->Spawn({0.0f, kRestoreDepth, 0.0f}, type);
            // LoadGoods reports nothing, so a risen Count is the sign that the goods went in. With
            // 5 saved and room for 3, three are kept, two are despawned and the saved count
            // becomes 3.
            const int before = _farmerBackpack->Count();
            _farmerBackpack->LoadGoods(goods);
            if (_farmerBackpack->Count() > before) {
                ++kept;
            } else {
                // No room: back to the pool, so nothing waits below the ground to be spawned again.
                _spawner->Despawn(goods);
            }
        }
        if (kept < count) {
            engine::Log::Warning("Farmer backpack holds {} of {} saved {}; the rest is dropped", kept, count,
                                 engine::EnumName(type));
            count = kept;
            dropped = true;
        }
    }
    if (dropped && _profileManager) _profileManager->Save(false);
}

void FarmerBackpackController::LoadGoodsVisual(Goods& goods) {
    if (!_farmerBackpack) return;
    // The type is read before takeoff, and the count rises only in the landing callback, so goods
    // refused by a full backpack leave the profile unchanged.
    const EGoods type = goods.Type();
    _farmerBackpack->LoadGoodsVisual(goods, [this, type] { Changed(type, +1); });
}

Goods* FarmerBackpackController::UnloadGoods(EGoods type) {
    if (!_farmerBackpack) return nullptr;
    Goods* goods = _farmerBackpack->UnloadGoods(type);
    if (goods) Changed(goods->Type(), -1);
    return goods;
}

Goods* FarmerBackpackController::UnloadGoods() {
    if (!_farmerBackpack) return nullptr;
    Goods* goods = _farmerBackpack->UnloadGoods();
    // The type comes from the goods themselves, since here the backpack chooses what to give.
    if (goods) Changed(goods->Type(), -1);
    return goods;
}

void FarmerBackpackController::Clear() {
    if (!_farmerBackpack) return;
    // The entries stay in the profile with a count of zero.
    for (auto& [type, count] : _gameProfile->FarmerBackpackContent) count = 0;
    _farmerBackpack->Clear();
    if (_profileManager) _profileManager->Save(false);
}

}  // namespace game
