#pragma once
// The buyers' queue in front of the market. While the market is unlocked and fewer than
// BuyerMaxQueueLength wait, a buyer comes from the pool every BuyerSpawnDelay at the spawn point,
// in the next colour of BuyerColors, and walks to its slot (slot i lies i x BuyerQueuePositionOffset
// back from the market point towards the spawn point). The front buyer is served at the market
// point; once every goods sold to it has landed it leaves along the way out (sometimes with an
// emoji), the others step up, and at the leave zone it goes back to the pool with its backpack
// emptied. An arrival at the market point counts only when a buyer is at the front.

#include "engine/core/Component.h"
#include "engine/core/LifetimeToken.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "farm/buyers/IBuyerController.h"
#include "farm/market/IMarketQueue.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <deque>
#include <functional>
#include <memory>

namespace game {

class IBuyerFacade;
class Zone;
struct FarmConfig;

class MarketQueue : public engine::Component, public engine::di::IInjectable, public IMarketQueue {
public:
    using Interfaces = engine::di::Interfaces<IMarketQueue>;

    struct Setup {
        BuyerPath buyerPath;
        engine::Ref<engine::Transform> spawnPoint;
        engine::Ref<engine::Transform> marketPoint;
        engine::Ref<Zone> zone;
        engine::Ref<Zone> leaveZone;
    };
    struct Services {
        std::shared_ptr<const FarmConfig> farmConfig;
        std::function<IBuyerFacade*(glm::vec3, glm::vec4)> spawn;
        std::function<void(IBuyerFacade&)> despawn;
        // A sold goods that found no room in the buyer (back to the goods pool).
        std::function<void(Goods&)> releaseGoods;
        std::function<float()> deltaTime;
        uint64_t seed = 0xB0'7E25ull;
    };

    explicit MarketQueue(Setup setup) : _setup(std::move(setup)) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Services services);

    engine::rx::ReactiveCommand<>& OnBuyerArrived() override { return _onBuyerArrived; }
    void SetActive(bool state) override { _isActive = state; }
    void FinishBuyerService() override { _serviceFinished = true; }
    void LoadVisual(Goods& goods) override;

    // The zones' enter callbacks (wired at start; tests may call them).
    void HandleMarketPointEnter();
    void ReleaseLeaver();
    void Tick(float dt);

    glm::vec3 SlotPosition(int index) const;
    int WaitingCount() const { return static_cast<int>(_buyers.size()); }
    int LeavingCount() const { return static_cast<int>(_leavers.size()); }
    int GoodsInFlight() const { return _loadingCount; }
    IBuyerFacade* Front() const { return _buyers.empty() ? nullptr : _buyers.front(); }
    float SpawnTimer() const { return _spawnTimer; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void Spawn();

    Setup _setup;
    Services _s;
    std::deque<IBuyerFacade*> _buyers;
    std::deque<IBuyerFacade*> _leavers;
    bool _isActive = false;
    float _spawnTimer = 0.0f;
    // Sold goods still flying into the front buyer's backpack.
    int _loadingCount = 0;
    bool _serviceFinished = false;
    int _buyerNumber = 0;
    bool _started = false;
    engine::Random _random;
    engine::rx::ReactiveCommand<> _onBuyerArrived;
    engine::rx::CompositeDisposable _disposables;
    engine::LifetimeToken _lifetime;
};

}  // namespace game
