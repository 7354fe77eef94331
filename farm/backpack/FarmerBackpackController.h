#pragma once
// Keeps the hero's farmer backpack and the saved FarmerBackpackContent in step: one more on every
// landing, one less on every goods taken out, a throttled save after each change. One frame after
// the backpack starts, the saved goods are spawned and put back in at once.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "hero/facade/IFarmerBackpackController.h"

#include <functional>
#include <memory>

namespace game {

class GameProfile;
class IFarmerBackpack;
class IGameProfileManager;
class IGoodsSpawner;

class FarmerBackpackController final : public IFarmerBackpackController {
public:
    using NextFrame = std::function<engine::rx::Disposable(std::function<void()>)>;

    // `backpack` is the farmer avatar's, or null when that avatar offers none.
    FarmerBackpackController(IFarmerBackpack* backpack, std::shared_ptr<GameProfile> profile,
                             std::shared_ptr<IGoodsSpawner> spawner,
                             std::shared_ptr<IGameProfileManager> profileManager, NextFrame nextFrame);
    ~FarmerBackpackController() override;

    void Initialize();
    void Dispose();
    // At quit, before the game closes: goods flying into the backpack land (`landFlights`) and
    // are saved at once, so nothing already taken from a building is lost.
    void SettleOnQuit(engine::rx::Observable<int> quitRequested, std::function<void()> landFlights);

    void LoadGoodsVisual(Goods& goods) override;
    Goods* UnloadGoods(EGoods type) override;
    Goods* UnloadGoods() override;
    void Clear() override;

    // Where restored goods appear before they jump into the backpack.
    static constexpr float kRestoreDepth = -1.0f;

private:
    void Restore();
    void Changed(EGoods type, int delta);

    IFarmerBackpack* _farmerBackpack;
    std::shared_ptr<GameProfile> _gameProfile;
    std::shared_ptr<IGoodsSpawner> _spawner;
    std::shared_ptr<IGameProfileManager> _profileManager;
    NextFrame _nextFrame;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
