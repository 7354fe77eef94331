#pragma once
// The unload building's hay press: while crude covers one hay goods item and the hayloft has room,
// it runs a cycle of FarmHayProduceDuration seconds; near the end of each cycle a hay goods item
// rides the conveyor and flies to the hayloft, which takes its crude once it lands. A full hayloft
// stops the press, and an item it refuses goes back to the goods pool.

#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "farm/unload/IUnloadBuildingProduce.h"

#include <functional>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class BuildingProfile;
class GameProfile;
class Goods;
class IBuildingBase;
class IGameProfileManager;
class IGoodsSpawner;
class IHayloftFacade;
class IUnloadBuildingView;
struct UnloadBuildingConfig;

class UnloadBuildingProduce final : public IUnloadBuildingProduce,
                                    public engine::di::IInitializable,
                                    public engine::di::ITickable,
                                    public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IUnloadBuildingProduce, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const UnloadBuildingConfig> config;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<IHayloftFacade> hayloftFacade;
        std::shared_ptr<IUnloadBuildingView> view;
        std::shared_ptr<IGoodsSpawner> spawner;
        std::function<float()> deltaTime;
    };

    explicit UnloadBuildingProduce(engine::di::Resolver& resolver);
    explicit UnloadBuildingProduce(Collaborators services);

    engine::rx::ReactiveCommand<>& OnProducedHay() override { return _onProducedHay; }

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    // Back to a whole cycle (kept for the developer tools; the press itself never calls it).
    void ResetTimer();
    bool IsRunning() const { return _produceState; }
    bool IsConveyorBusy() const { return _conveyorAnimationState; }

private:
    engine::rx::ReactiveProperty<int>& Crude() const;
    // Crude not yet spoken for by items on their way to the hayloft.
    int FreeCrude() const;
    bool CoversAnItem() const;
    void SetAcitve(bool state);
    void ConveyorRun();
    void Load(Goods& goods);

    Collaborators _s;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    float _produceTimer = 0.0f;
    bool _produceState = false;
    bool _conveyorAnimationState = false;
    // Items spawned whose crude the hayloft has not taken yet.
    int _itemsUnpaid = 0;
    engine::rx::ReactiveCommand<> _onProducedHay;
    // A conveyor run or a load finishing after the press is gone does nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
