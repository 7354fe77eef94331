/*
 * Declares the station component together with the three bundles it is built from: tuning values
 * and scene parts come through the constructor, services through Inject or directly through
 * Construct. The loading rules live in the TrolleyLoading it owns, while the station keeps the
 * flights, the timer and the event streams that others subscribe to. Start, Update and OnDestroy
 * drive that object from the component's life cycle.
 */
#pragma once
// The trolley station: idle until the trolley is taken on this island, then, while the hero
// stands in its zone with hay, hay moves from the trunk into the trolley for coins; the trolley
// runs when the hero leaves (or when it is full and its last flyer landed), feeds the hay press
// and comes back.

#include "farm/trolley/TrolleyLoading.h"
#include "world/hay/Hay.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine
namespace engine::tween {
class Tween;
}

namespace game {

class IGameController;
class IGameProfileManager;
class IHayPropBlocks;
class IHeroTrunk;
class IIslandProxy;
class ITrolleyFacade;
class IUiGetRewardEffect;
class IUnloadBuildingFacade;
class TrolleyEraser;
class Zone;

struct TrolleyStationValues {
    // One entry is drawn at random each time, so repeating a value makes it more likely; an empty
    // list gives 0.
    std::vector<int> coinsAmounts{10};
    glm::vec3 maxRandomBillboardOffset{0.5f, 0.3f, 0.5f};
    TrolleyLoadingValues loading;
    // The least jump power; a piece that starts above its target gets the height difference on
    // top.
    float jumpTweenHeight = 1.5f;
    float jumpTweenDuration = 0.45f;
};

class TrolleyBuilding final : public engine::Component, public ITrolleyBuilding, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<ITrolleyBuilding>;

    // Scene objects the station uses but does not own. Each may be null: without a zone the hero
    // never counts as inside, and without a collider no point does.
    struct Parts {
        Zone* zone = nullptr;
        engine::BoxCollider* zoneCollider = nullptr;
        TrolleyEraser* eraser = nullptr;
        engine::GameObject* platformTrack = nullptr;
    };
    // Each service may be empty, and the station checks for that before it calls one, so it also
    // runs with a partial set.
    struct Services {
        std::shared_ptr<IIslandProxy> islandProxy;
        std::shared_ptr<IHeroTrunk> hero;
        std::shared_ptr<IHayPropBlocks> hayPropBlocks;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<ITrolleyFacade> trolleyFacade;
        std::shared_ptr<IUnloadBuildingFacade> unloadBuildingFacade;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IUiGetRewardEffect> rewardEffect;
        // A pooled hay piece at a point, and giving one back.
        std::function<Hay*(glm::vec3)> spawnHay;
        std::function<void(Hay&)> releaseHay;
        std::function<float()> deltaTime;
    };

    TrolleyBuilding(Parts parts, TrolleyStationValues values) : _p(parts), _v(std::move(values)) {}

    void Inject(engine::di::Resolver& resolver) override;
    // Replaces the services and builds a new loader, so any state of an earlier loader is lost.
    void Construct(Services services);

    // ITrolleyBuilding
    engine::rx::Observable<bool> OnHeroInteract() const override { return _onHeroInteract; }
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const override;
    engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const override { return _onTrolleyLoaded; }
    // Fires when the trolley starts its way back, not when it has arrived.
    engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const override { return _onTrolleyReset; }
    engine::rx::Observable<bool> OnBought() const override { return _onBought; }
    void SetActive(bool state) override;
    void SetRewardMultiplier(float value) override;
    void ResetRewardMultiplier() override { SetRewardMultiplier(1); }
    void BoughtHandler(bool isFree) override;
    bool IsPointInsideZone(glm::vec2 p) const override { return IsPointInsideZone(p, 0); }
    bool IsPointInsideZone(glm::vec2 p, float extendedDistanse) const override;
    bool IsInitialized() const override { return _isInitialized; }

    // Null until Construct has run.
    TrolleyLoading* Loading() const { return _loading.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HeroInteract(bool inside);
    void Finish(int count);
    void Fly(Hay* piece, EGrass type, float forward, std::function<void()> landed);
    void ScheduleLoaded();

    Parts _p;
    TrolleyStationValues _v;
    Services _s;
    std::unique_ptr<TrolleyLoading> _loading;
    bool _isInitialized = false;
    // The last state reported by the zone, kept so that only changes are treated as visits.
    bool _heroInside = false;
    // One hay piece in the air. `jump` keeps the tween alive and identifies the entry, `piece` may
    // become null during the flight, and `landed` runs after the trolley has received the hay.
    struct Flight {
        std::shared_ptr<engine::tween::Tween> jump;
        engine::Ref<Hay> piece;
        std::function<void()> landed;
    };
    std::vector<Flight> _hayTweens;
    std::shared_ptr<engine::tween::Tween> _loadCompleteTimer;
    engine::rx::CompositeDisposable _disposables;
    engine::rx::ReactiveCommand<bool> _onHeroInteract;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onTrolleyLoaded;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onTrolleyReset;
    engine::rx::ReactiveCommand<bool> _onBought;
    // Never executed: it stands in for the upload stream while there is no loader, so subscribing
    // is still possible.
    engine::rx::ReactiveCommand<engine::rx::Unit> _noUploadEnd;
};

}  // namespace game
