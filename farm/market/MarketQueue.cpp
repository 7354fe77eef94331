/*
 * Keeps buyers in two first-in, first-out queues: _buyers wait for service and _leavers walk to
 * the exit. Tick moves the served front buyer from the first to the second and spawns new ones,
 * while the zone callbacks wired in Start announce arrivals and release leavers. A buyer departs
 * only when FinishBuyerService has been called and _loadingCount is back to zero, so the two
 * signals may come in either order. Construct has to run before Start and Update, which use its
 * services.
 */
#include "farm/market/MarketQueue.h"

#include "core/config/FarmConfig.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/Zone.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/goods/Goods.h"
#include "hero/avatars/IFarmerBackpack.h"

#include <glm/geometric.hpp>

namespace game {

void MarketQueue::Inject(engine::di::Resolver& r) {
    Services s;
    s.farmConfig = r.Resolve<FarmConfig>();
    if (auto pool = r.TryResolve<BuyerFacade::Pool>()) {
        // The callbacks hold the pool weakly, so the queue does not keep it alive; with the pool
        // gone, spawning gives null and despawning does nothing.
        std::weak_ptr<BuyerFacade::Pool> weak = pool;
        s.spawn = [weak](glm::vec3 at, glm::vec4 colour) -> IBuyerFacade* {
            auto p = weak.lock();
            return p ? &p->Spawn(at, colour) : nullptr;
        };
        s.despawn = [weak](IBuyerFacade& buyer) {
            auto p = weak.lock();
            // The pool takes the concrete facade, while the queue knows only the interface, hence
            // the cast.
            if (auto* facade = dynamic_cast<BuyerFacade*>(&buyer); p && facade) p->Despawn(*facade);
        };
    }
    if (auto goods = r.TryResolve<Goods::Pool>())
        s.releaseGoods = [weak = std::weak_ptr<Goods::Pool>(goods)](Goods& item) {
            if (auto p = weak.lock()) p->Despawn(item);
        };
    Construct(std::move(s));
}

void MarketQueue::Construct(Services services) {
    _s = std::move(services);
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
    _random.Seed(_s.seed);
}

// The guard keeps a second call from subscribing to the zones twice, which would handle each entry
// twice.
void MarketQueue::Start() {
    if (_started) return;
    _started = true;
    const int colours = _s.farmConfig ? static_cast<int>(_s.farmConfig->BuyerColors.size()) : 0;
    _buyerNumber = colours > 0 ? _random.Range(0, colours) : 0;
    if (Zone* zone = _setup.zone.Get())
        _disposables.Add(zone->OnEnter().Subscribe([this](const engine::rx::Unit&) { HandleMarketPointEnter(); }));
    if (Zone* zone = _setup.leaveZone.Get())
        _disposables.Add(zone->OnEnter().Subscribe([this](const engine::rx::Unit&) { ReleaseLeaver(); }));
}

void MarketQueue::Update() {
    Tick(_s.deltaTime());
}

void MarketQueue::HandleMarketPointEnter() {
    // Without a buyer at the front there is nobody to sell to.
    if (_buyers.empty()) return;
    _onBuyerArrived.Execute();
}

// Steps back from the market point along the line towards the spawn point. With the market at x =
// -1.9, the spawn at x = -6 and an offset of 1, slot 2 lies at x = -3.9.
glm::vec3 MarketQueue::SlotPosition(int index) const {
    const engine::Transform* market = _setup.marketPoint.Get();
    const engine::Transform* spawn = _setup.spawnPoint.Get();
    if (!market) return glm::vec3(0.0f);
    const glm::vec3 m = market->Position();
    glm::vec3 d(0.0f);
    if (spawn) {
        const glm::vec3 to = m - spawn->Position();
        const float length = glm::length(to);
        // Points that nearly coincide give no usable direction; d stays zero and the slots share
        // the market point, which avoids a division by zero.
        if (length >= 1e-5f) d = to / length;
    }
    const float offset = _s.farmConfig ? _s.farmConfig->BuyerQueuePositionOffset : 0.0f;
    return m - d * (static_cast<float>(index) * offset);
}

void MarketQueue::LoadVisual(Goods& goods) {
    IBuyerFacade* front = Front();
    if (!front || front->Backpack().FreeSpace() <= 0) {
        // A goods with nowhere to go would keep the buyer waiting for a landing that never comes.
        engine::Log::Warning("Market queue: no room for a sold {}, returned to the pool",
                             front ? "goods in the buyer's backpack" : "goods without a front buyer");
        if (_s.releaseGoods)
            _s.releaseGoods(goods);
        else
            goods.GetGameObject().SetActive(false);
        return;
    }
    // Counted before the flight starts: if the landing were reported at once, counting afterwards
    // would leave the total stuck at one and hold the buyer here.
    ++_loadingCount;
    front->Backpack().LoadGoodsVisual(goods, [this, alive = _lifetime.Watch()] {
        if (alive.IsAlive() && _loadingCount > 0) --_loadingCount;
    });
}

void MarketQueue::Tick(float dt) {
    // The finish request stays set until the last goods lands, so the buyer does not walk off
    // while goods are still flying to it.
    if (_serviceFinished && _loadingCount == 0 && !_buyers.empty()) {
        _serviceFinished = false;
        IBuyerFacade* served = _buyers.front();
        _buyers.pop_front();
        if (_s.farmConfig && _s.farmConfig->BuyerEmojiRate > _random.Value()) served->PlayEmoji();
        _leavers.push_back(served);
        // The served buyer is already out of the deque, so each index is the new slot: the buyer
        // from slot 1 now goes to slot 0.
        for (std::size_t i = 0; i < _buyers.size(); ++i) _buyers[i]->MoveTo(SlotPosition(static_cast<int>(i)));
        served->MoveByPath(_setup.buyerPath);
        served->PlayPushAnimation();
    }
    if (!_isActive || !_s.farmConfig) return;
    if (static_cast<int>(_buyers.size()) >= _s.farmConfig->BuyerMaxQueueLength) return;
    // The countdown stands still while the queue is full or inactive. It starts at 0, so the first
    // buyer comes on the first active tick.
    _spawnTimer -= dt;
    if (_spawnTimer > 0.0f) return;
    _spawnTimer = _s.farmConfig->BuyerSpawnDelay;
    Spawn();
}

void MarketQueue::Spawn() {
    const auto& colours = _s.farmConfig->BuyerColors;
    // The modulo cycles through the colours: with three colours and a start at 2, buyers get 2, 0,
    // 1. An empty list gives white.
    const Color colour = colours.empty() ? Color{1, 1, 1, 1} : colours[_buyerNumber % colours.size()];
    const engine::Transform* spawnPoint = _setup.spawnPoint.Get();
    IBuyerFacade* buyer =
        _s.spawn ? _s.spawn(spawnPoint ? spawnPoint->Position() : glm::vec3(0.0f), glm::vec4(colour)) : nullptr;
    // A failed spawn leaves the colour number alone, and as the timer was already restarted, the
    // next try comes after a full delay.
    if (!buyer) return;
    _buyers.push_back(buyer);
    buyer->MoveTo(SlotPosition(static_cast<int>(_buyers.size()) - 1));
    ++_buyerNumber;
}

// The zone event does not say who entered, so the buyer that left the queue first is the one
// released. Its backpack is emptied before it returns to the pool, so it does not come back
// carrying goods.
void MarketQueue::ReleaseLeaver() {
    if (_leavers.empty()) return;
    IBuyerFacade* buyer = _leavers.front();
    _leavers.pop_front();
    buyer->Backpack().Clear();
    buyer->SetActive(false);
    if (_s.despawn) _s.despawn(*buyer);
}

}  // namespace game
