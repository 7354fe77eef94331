/*
 * Empties the farmer's backpack one goods at a time. Update runs a countdown that advances only
 * while the hero is inside and the backpack count is positive, then calls ThrowOne, which takes a
 * goods from the hero, tweens it to the bin and despawns it on landing. The base class versions of
 * Inject, Start and SetupBuildingView run first, and the bin adds its own part after them.
 */
#include "farm/buildings/Recycle.h"

#include "core/config/FarmConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"
#include "hero/facade/IHeroFarmer.h"

namespace game {

void Recycle::ConfigureBin(engine::Ref<engine::Transform> loadPoint,
                           std::vector<engine::Ref<engine::MeshRenderer>> renderers) {
    _loadPoint = loadPoint;
    _meshRenderers = std::move(renderers);
}

void Recycle::Inject(engine::di::Resolver& resolver) {
    BuildingBase::Inject(resolver);
    auto hero = resolver.Resolve<IHeroFarmer>();
    // Until the backpack exposes its count, a present backpack counts as holding goods; an empty
    // one simply gives nothing when asked.
    std::weak_ptr<IHeroFarmer> weakHero = hero;
    // The count function holds the hero weakly, so it never keeps the hero alive by itself, and it
    // reports 0 once the hero is gone.
    ConstructBin(hero, resolver.Resolve<FarmConfig>(), resolver.Resolve<IGoodsSpawner>(), [weakHero] {
        auto h = weakHero.lock();
        return h && h->FarmerBackpack() ? 1 : 0;
    });
}

void Recycle::ConstructBin(std::shared_ptr<IHeroFarmer> hero, std::shared_ptr<const FarmConfig> farm,
                           std::shared_ptr<IGoodsSpawner> spawner, std::function<int()> backpackCount) {
    _hero = std::move(hero);
    _farmConfig = std::move(farm);
    _spawner = std::move(spawner);
    _backpackCount = std::move(backpackCount);
}

void Recycle::Start() {
    BuildingBase::Start();
    // Begins with a full delay, since a timer left at 0 would throw on the first frame in the
    // zone.
    if (_farmConfig) _timer = _farmConfig->GoodsUnloadDelay;
}

void Recycle::SetupBuildingView(bool isLocked) {
    BuildingBase::SetupBuildingView(isLocked);
    for (auto& r : _meshRenderers)
        if (auto* renderer = r.Get()) renderer->SetMaterial(isLocked ? LockedMaterial() : UnlockedMaterial());
}

void Recycle::Update() {
    if (!_farmConfig || !IsHeroInside().Value()) return;
    if (!_backpackCount || _backpackCount() <= 0) return;
    _timer -= GetApplication().GetTime().DeltaTime();
    if (_timer > 0.0f) return;
    // Set afresh rather than added to, so any overshoot is dropped: with a delay of 0.2 and a
    // timer at -0.05 the next throw is still 0.2 away, and a long frame throws just one goods.
    _timer = _farmConfig->GoodsUnloadDelay;
    ThrowOne();
}

void Recycle::ThrowOne() {
    Goods* goods = _hero->UnloadGoods();
    if (!goods) return;
    engine::Transform* mouth = _loadPoint.Get();
    glm::vec3 target = mouth ? mouth->Position() : GetTransform().Position();
    auto jump = engine::tween::DoJump(goods->GetTransform(), target, _farmConfig->BackpackTweenHeight, 1,
                                      _farmConfig->BackpackTweenDuration);
    jump->SetEase(engine::tween::EEase::Linear);
    std::weak_ptr<IGoodsSpawner> spawner = _spawner;
    engine::Ref<Goods> item(goods);
    // The goods or the spawner may be gone before the jump ends, so both are checked on landing.
    jump->OnComplete([spawner, item] {
        auto s = spawner.lock();
        if (s && item.IsAlive()) s->Despawn(*item);
    });
}

}  // namespace game
