/*
 * Holds goods in one pile per type and keeps two views of the piles: _stacks in visual order for
 * stacking and unloading from the top, and _content in goods order for lookup and counting. Start
 * fills _content and reads the capacity, so loading works only after it. Goods arrive at once
 * through LoadGoods or by a flight that reserves a place; both end in Add, and each change of the
 * piles ends in Refresh, which restacks them and tells listeners. The money loader shares only the
 * flight path.
 */
#include "farm/backpack/FarmerBackpack.h"

#include "core/config/EUpgrade.h"
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "farm/backpack/BackpackFlight.h"
#include "farm/goods/Goods.h"
#include "farm/money/Money.h"
#include "farm/stacks/IFarmStackFacade.h"

#include <algorithm>
#include <numeric>

namespace game {

FarmerBackpack::FarmerBackpack(engine::Transform* contentPivot, engine::Transform* maxStateIndicator,
                               engine::GameObject* border, std::vector<BackpackStack> stacks)
    : _contentPivot(contentPivot), _maxStateIndicator(maxStateIndicator), _border(border), _stacks(std::move(stacks)) {
    _content.reserve(_stacks.size());
}

void FarmerBackpack::Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGcUpgrade> upgrade,
                               std::shared_ptr<GameEvents> events) {
    _config = std::move(config);
    _upgrade = std::move(upgrade);
    _events = std::move(events);
    if (_backpackStarted) return;
    // Subscribed here, while the pool makes its buyers, so a buyer's first spawn subscribes
    // nothing; the handler stays quiet until Start, as if it were made there.
    _subscriptions.Clear();
    if (_upgrade) {
        _subscriptions.Add(_upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
            // A purchase before Start needs no handling, since Start reads the current value
            // itself.
            if (_backpackStarted && bought.second == EUpgrade::FarmerBackpackCapacity)
                _capacity = _upgrade->GetUpgradeValue(EUpgrade::FarmerBackpackCapacity);
        }));
    }
}

void FarmerBackpack::Start() {
    for (const auto& s : _stacks) {
        if (!s.Stack) continue;
        // Kept in goods order, in the room the constructor reserved.
        auto at = std::lower_bound(_content.begin(), _content.end(), s.Type,
                                   [](const auto& entry, EGoods type) { return entry.first < type; });
        // A second pile of the same type is left out, so PileOf and Count see only the first.
        if (at != _content.end() && at->first == s.Type)
            engine::Log::Error("Backpack on '{}' has two compartments for {}", GetGameObject().Name(),
                               engine::EnumName(s.Type));
        else
            _content.insert(at, {s.Type, s.Stack});
    }
    _backpackStarted = true;
    // Without an upgrade service the capacity is 0 and every load is refused.
    _capacity = _upgrade ? _upgrade->GetUpgradeValue(EUpgrade::FarmerBackpackCapacity) : 0;
    // Raised last, so listeners that load goods find the piles and the capacity ready.
    _onStart.Execute();
}

void FarmerBackpack::OnDestroy() {
    _subscriptions.Dispose();
}

IFarmStackFacade* FarmerBackpack::PileOf(EGoods type) const {
    for (const auto& [goods, pile] : _content)
        if (goods == type) return pile;
    return nullptr;
}

int FarmerBackpack::Count() const {
    return std::accumulate(_content.begin(), _content.end(), 0,
                           [](int n, const auto& entry) { return n + entry.second->Count(); });
}

bool FarmerBackpack::HasGoods(EGoods type) const {
    IFarmStackFacade* pile = PileOf(type);
    return pile && pile->Count() > 0;
}

void FarmerBackpack::Add(Goods& goods) {
    IFarmStackFacade* pile = PileOf(goods.Type());
    if (!pile) {
        // Left where it is rather than lost in a pile that is not there.
        engine::Log::Warning("Backpack on '{}' has no compartment for {}", GetGameObject().Name(),
                             engine::EnumName(goods.Type()));
        return;
    }
    pile->Push(goods);
    Refresh();
}

// A full backpack refuses silently; the caller can tell only by an unchanged Count.
void FarmerBackpack::LoadGoods(Goods& goods) {
    if (FreeSpace() <= 0) return;
    Add(goods);
}

void FarmerBackpack::LoadGoodsVisual(Goods& goods, std::function<void()> callback) {
    if (FreeSpace() <= 0) return;
    // Checked before takeoff, because Add would notice the missing pile only after the flight had
    // reserved a place.
    if (!PileOf(goods.Type())) {
        engine::Log::Warning("Backpack on '{}' has no compartment for {}", GetGameObject().Name(),
                             engine::EnumName(goods.Type()));
        return;
    }
    // The place is taken at takeoff: with capacity 10, 7 goods piled and 2 in the air, FreeSpace
    // is 1.
    ++_reserved;
    // The landing height is fixed now from the goods already piled, not those in the air: 5 goods
    // of height 0.2 give 1.0 above the pivot. The pivot itself is read again during the flight.
    const float height = (_config ? _config->GoodsPrefabHeight : 0.0f) * static_cast<float>(Count());
    ArcTuning tuning;
    if (_config)
        tuning = {_config->BackpackTweenHeight, _config->BackpackTweenDuration, _config->BackpackTweenMaxSpeed,
                  _config->BackpackTweenEase};
    Goods* flying = &goods;
    FlyAlongArc(
        goods.GetTransform(),
        [this, height] {
            return _contentPivot->TransformPoint({0.0f, height, 0.0f});
        },
        tuning, _contentPivot,
        [this, flying, callback = std::move(callback)] {
            // The reservation is released just before Add counts the goods, so FreeSpace stays the
            // same across the landing. The callback runs last and sees the goods in the pile.
            --_reserved;
            Add(*flying);
            if (callback) callback();
        });
}

Goods* FarmerBackpack::UnloadGoods(EGoods type) {
    IFarmStackFacade* pile = PileOf(type);
    Goods* goods = pile ? pile->Pop() : nullptr;
    if (goods) Refresh();
    return goods;
}

Goods* FarmerBackpack::UnloadGoods() {
    // _stacks is listed bottom first, so walking it backwards takes from the topmost pile that has
    // goods; _content could not serve here, being in goods order.
    for (auto it = _stacks.rbegin(); it != _stacks.rend(); ++it) {
        if (it->Stack && it->Stack->Count() > 0) {
            Goods* goods = it->Stack->Pop();
            Refresh();
            return goods;
        }
    }
    return nullptr;
}

void FarmerBackpack::Clear() {
    for (auto& [type, pile] : _content) pile->ResetStack();
    _reserved = 0;
    Refresh();
}

// Lays the piles out again from the bottom up. Heights of 0.4, 0 and 0.6 put them at 0, 0.4 and
// 0.4, with 1.0 as the total where the indicator goes.
void FarmerBackpack::Refresh() {
    _height = 0.0f;
    for (const auto& s : _stacks) {
        if (!s.Stack) continue;
        // Only a pile that is also a component has a transform to move; another kind still adds
        // its height.
        if (auto* c = dynamic_cast<engine::Component*>(s.Stack)) {
            glm::vec3 p = c->GetTransform().LocalPosition();
            p.y = _height;
            c->GetTransform().SetLocalPosition(p);
        }
        _height += s.Stack->Height();
    }
    _isEmpty.SetValue(Count() == 0);
    if (_maxStateIndicator) {
        _maxStateIndicator->SetLocalPosition({0.0f, _height, 0.0f});
        _maxStateIndicator->GetGameObject().SetActive(Count() >= _capacity);
    }
    if (_border) _border->SetActive(Count() != 0);
    // Fired after the layout, indicator and border are updated, so handlers read the finished
    // state.
    if (_events) _events->OnFarmerBackpackChange.Execute();
}

void FarmerMoneyLoader::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<FarmConfig>());
}

void FarmerMoneyLoader::LoadMoneyVisual(Money& money, std::function<void()> callback) {
    ArcTuning tuning;
    if (_config)
        tuning = {_config->MoneyTweenHeight, _config->MoneyTweenDuration, _config->MoneyTweenMaxSpeed,
                  _config->MoneyTweenEase};
    // No alignTo is passed, so the money keeps its own rotation, and the load point is read live
    // because the farmer moves.
    FlyAlongArc(
        money.GetTransform(), [this] { return _moneyLoadPoint->Position(); }, tuning, nullptr, std::move(callback));
}

}  // namespace game
