#pragma once
// The farm's store of hay goods. Capacity is the HayloftCapacity upgrade, read at each use; hay
// flying in counts once it lands, so two loads sent at 9 of 10 are both taken. The farmer
// standing at an unlocked hayloft receives one hay goods every HayUnloadDelay seconds (the first
// at once); other avatars receive nothing.

#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "farm/hayloft/IHayloftController.h"

#include <functional>
#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class BuildingProfile;
class Buildings;
class GameProfile;
class IBuildingBase;
class IFarmStackFacade;
class IGameProfileManager;
class IGcUpgrade;
class IHayloftView;
class IHeroFarmer;
struct FarmConfig;

class HayloftController final : public IHayloftController,
                                public engine::di::IInitializable,
                                public engine::di::ITickable,
                                public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IHayloftController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<IHayloftView> view;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IFarmStackFacade> hayStack;
        std::shared_ptr<IGcUpgrade> gcUpgrade;
        std::shared_ptr<IHeroFarmer> hero;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::function<float()> deltaTime;
    };

    explicit HayloftController(engine::di::Resolver& resolver);
    explicit HayloftController(Collaborators services);

    engine::rx::ReactiveProperty<int>& ProductAmount() override;
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return _isFull; }
    Goods* UnloadProduct() override;
    bool LoadVisual(Goods& goods, std::function<void()> callback) override;
    void Load(int count) override;

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _lifetimeDisposables.Dispose(); }

    int Capacity() const;

private:
    void UpdateIsFull();

    Collaborators _s;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    float _unloadTimer = 0.0f;
    engine::rx::ReactiveProperty<bool> _isFull{false};
    // Loads still flying when the hayloft is gone count nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
