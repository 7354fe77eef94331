/*
 * Turns stored crude into hay items that ride a conveyor into the hayloft. Crude and hayloft
 * changes switch production on or off; while it is on, Tick counts down a cycle and ConveyorRun
 * spawns one item, which Load hands over on arrival. Crude is deducted when the hayloft reports
 * the item loaded, so _itemsUnpaid reserves it until then.
 */
#include "farm/unload/UnloadBuildingProduce.h"

#include "core/config/EGoods.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/utils/GameTime.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tweens.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"
#include "farm/hayloft/IHayloftFacade.h"
#include "farm/unload/IUnloadBuildingView.h"

namespace game {

UnloadBuildingProduce::UnloadBuildingProduce(engine::di::Resolver& r)
    : UnloadBuildingProduce(Collaborators{r.Resolve<IBuildingBase>(), r.Resolve<GameProfile>(),
                                          r.Resolve<UnloadBuildingConfig>(), r.Resolve<IGameProfileManager>(),
                                          r.Resolve<IHayloftFacade>(), r.Resolve<IUnloadBuildingView>(),
                                          r.Resolve<IGoodsSpawner>(), nullptr}) {}

UnloadBuildingProduce::UnloadBuildingProduce(Collaborators services) : _s(std::move(services)) {
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
}

engine::rx::ReactiveProperty<int>& UnloadBuildingProduce::Crude() const {
    auto& entry = _s.gameProfile->Buildings[_s.buildingBase->Type()];
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return entry->CrudeAmount;
}

void UnloadBuildingProduce::Initialize() {
    // Comes before the subscriptions, because it would undo a start made by one of them.
    SetAcitve(false);
    _produceTimer = _s.config->FarmHayProduceDuration;
    const int n = _s.config->HayCountInFarmHay;
    _lifetimeDisposables.Add(Crude().Subscribe([this](int) {
        // The state check keeps each new crude from replaying the animation while production
        // already runs.
        if (CoversAnItem() && !_produceState && !_s.hayloftFacade->IsFull().Value()) SetAcitve(true);
    }));
    _lifetimeDisposables.Add(_s.hayloftFacade->IsFull().Subscribe([this](bool full) {
        if (full)
            SetAcitve(false);
        else
            SetAcitve(CoversAnItem());
    }));
    _lifetimeDisposables.Add(_s.view->OnLoaded().Subscribe([this] { _s.view->PlayProduceAnimation(_produceState); }));
}

// Crude not yet promised to an item: with 25 stored, 2 items unpaid and 10 per item, 5 is free and
// no further item is covered.
int UnloadBuildingProduce::FreeCrude() const {
    return Crude().Value() - _itemsUnpaid * _s.config->HayCountInFarmHay;
}

bool UnloadBuildingProduce::CoversAnItem() const {
    return FreeCrude() >= _s.config->HayCountInFarmHay;
}

void UnloadBuildingProduce::SetAcitve(bool state) {
    _produceState = state;
    _s.view->PlayProduceAnimation(state);
}

void UnloadBuildingProduce::ResetTimer() {
    _produceTimer = _s.config->FarmHayProduceDuration;
}

void UnloadBuildingProduce::Tick() {
    // A full hayloft freezes the timer, so the cycle resumes where it stopped.
    if (!_produceState || _s.hayloftFacade->IsFull().Value()) return;
    _produceTimer -= _s.deltaTime();
    // The ride starts near the end of the cycle: with a cycle of 5 s and a ride of 2 s, about 3 s
    // in. The flag limits it to one item per cycle.
    if (_produceTimer < _s.config->HayConveyorAnimationDuration && !_conveyorAnimationState) ConveyorRun();
    if (_produceTimer <= 0.0f) {
        _conveyorAnimationState = false;
        _produceTimer = _s.config->FarmHayProduceDuration;
    }
}

void UnloadBuildingProduce::ConveyorRun() {
    _conveyorAnimationState = true;
    // A cycle can be shorter than the ride, so earlier items may still be unpaid: their crude is spoken for.
    if (!CoversAnItem()) {
        SetAcitve(false);
        return;
    }
    // Reserved before the ride begins, so the next check already counts this item.
    ++_itemsUnpaid;
    Goods& goods = _s.spawner->Spawn(_s.view->StartProducePoint().Position(), EGoods::Hay);
    auto move = engine::tween::DoMove(goods.GetTransform(), _s.view->FinishProducePoint().Position(),
                                      _s.config->HayConveyorAnimationDuration);
    move->SetEase(engine::tween::EEase::Linear);
    engine::Ref<Goods> item(&goods);
    move->OnComplete([this, alive = _lifetime.Watch(), item] {
        if (!alive.IsAlive()) return;
        // The item was destroyed on its way: its reservation ends and the crude stays.
        if (!item.IsAlive()) {
            --_itemsUnpaid;
            return;
        }
        Load(*item);
    });
}

void UnloadBuildingProduce::Load(Goods& goods) {
    const int n = _s.config->HayCountInFarmHay;
    // The last item the crude pays for (this one is still counted unpaid).
    if (FreeCrude() < n) SetAcitve(false);
    bool taken = _s.hayloftFacade->LoadVisual(goods, [this, alive = _lifetime.Watch(), n] {
        if (!alive.IsAlive()) return;
        // Must precede SetValue, whose subscriber reads FreeCrude: with 20 stored, 10 per item and
        // one unpaid, it then sees 10 free; in the other order it would see 0 and not restart.
        --_itemsUnpaid;
        auto& crude = Crude();
        crude.SetValue(crude.Value() - n);
        _s.gameProfileManager->Save(false);
        _onProducedHay.Execute();
    });
    // A full hayloft keeps nothing: the item goes back and the crude stays.
    if (!taken) {
        --_itemsUnpaid;
        _s.spawner->Despawn(goods);
    }
}

}  // namespace game
