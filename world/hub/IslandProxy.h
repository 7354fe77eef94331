#pragma once
// The island hub of the platform scene. Each island's context injects its grass map, bender,
// grass-record holder (and trolley) into it; when that island's loading completes the hub
// re-subscribes to the new map, relays its cleared totals and texels, and hands it every
// registered eraser. Island objects are held as weak handles, so they read null once their
// island is gone; the erasers (the hero's, of the platform scene) are held weakly too, so an
// eraser that dies without unregistering is dropped rather than left dangling.

#include "world/hub/IIslandProxy.h"
#include "world/hub/IslandRef.h"

#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <vector>

namespace game {

class IGcLevel;
class IGrassBender;
class IHaveLevelGenConfig;

class IslandProxy final : public IIslandProxy,
                          public engine::di::IInjectable,
                          public engine::di::IInitializable,
                          public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IIslandProxy, engine::di::IInitializable, engine::rx::IDisposable>;

    explicit IslandProxy(engine::di::Resolver& resolver);
    explicit IslandProxy(std::shared_ptr<IGcLevel> gcLevel);
    ~IslandProxy() override;

    // --- Each island's context (queued injection): the objects the island has replace the old ones.
    void Inject(engine::di::Resolver& islandResolver) override;
    void SetIslandObjects(const std::shared_ptr<IGrassMap>& grassMap, const std::shared_ptr<IGrassBender>& grassBender,
                          const std::shared_ptr<IHaveLevelGenConfig>& haveLevelGenConfig);
    // The trolley's own installer hands it over with the component that owns it.
    void SetTrolleyBuilding(ITrolleyBuilding* trolleyBuilding, engine::Ref<engine::RefTarget> owner);

    void Initialize() override;
    void Dispose() override;

    // --- IIslandProxy
    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return _erasedTotal; }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return _erasedOne; }
    const game::LevelGenConfig* LevelGenConfig() const override;
    IGrassMap* GrassMap() const override { return _grassMap.Get(); }
    ITrolleyBuilding* TrolleyBuilding() const override { return _trolleyBuilding.Get(); }
    void AddBendCircleEraser(GrassEraserRef eraser) override;
    void RemoveBendCircleEraser(GrassEraserRef eraser) override;
    void AddCircleEraser(GrassEraserRef eraser) override;
    void RemoveCircleEraser(GrassEraserRef eraser) override;

    // The registered erasers; dead ones are dropped at the next registration or island load.
    const std::vector<GrassEraserRef>& Erasers() const { return _erasers; }
    const std::vector<GrassEraserRef>& BendErasers() const { return _bendErasers; }

private:
    void OnIslandLoaded();

    std::shared_ptr<IGcLevel> _gcLevel;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::rx::CompositeDisposable _islandDisposables;
    std::vector<GrassEraserRef> _bendErasers;
    std::vector<GrassEraserRef> _erasers;
    engine::rx::ReactiveProperty<int> _erasedTotal{0};
    engine::rx::ReactiveCommand<ErasedTexel> _erasedOne;
    IslandRef<IGrassMap> _grassMap;
    IslandRef<IGrassBender> _grassBender;
    IslandRef<IHaveLevelGenConfig> _haveLevelGenConfig;
    IslandRef<ITrolleyBuilding> _trolleyBuilding;
};

}  // namespace game
