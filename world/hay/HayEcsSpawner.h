#pragma once
// Turns cut grass into hay entities of the island's entity world. Each cleared texel adds its
// area to an accumulator; every GrassCellsIn1hay square units one hay entity jumps out behind the
// hero and is counted in the profile (saved after a delay). Restored hay (after a load) is made
// by the same spawner, lying still and not counted again. One spawner per island scene.

#include "core/config/EGrass.h"
#include "core/config/GrassConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/HayConfig.h"
#include "core/config/TimingsConfig.h"
#include "engine/core/Random.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/ecs/Entity.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "world/grass/ErasedTexel.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine::di {
class Resolver;
}
namespace engine::ecs {
class World;
}
namespace engine::rx {
class FrameScheduler;
}

namespace game {

class GameProfile;
class IEntitiesDestroyer;
class IGameProfileManager;
class IHayCollector;

class HayEcsSpawner final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<engine::ecs::World> World;
        std::shared_ptr<engine::rx::FrameScheduler> Scheduler;
        engine::rx::Observable<ErasedTexel> ErasedOne;       // the grass map's
        engine::rx::Observable<ErasedTexel> OnRestoreBlock;  // the grass map's
        std::shared_ptr<const HayConfig> Hay;
        std::shared_ptr<const GrassConfig> Grass;
        std::shared_ptr<const GrassTypesConfig> GrassTypes;
        std::shared_ptr<const TimingsConfig> Timings;
        std::shared_ptr<IHayCollector> Hero;  // optional: the hay then jumps straight up
        std::shared_ptr<IEntitiesDestroyer> Destroyer;
        std::shared_ptr<GameProfile> Profile;
        std::shared_ptr<IGameProfileManager> ProfileManager;
    };

    explicit HayEcsSpawner(engine::di::Resolver& resolver);
    explicit HayEcsSpawner(Collaborators services);
    ~HayEcsSpawner() override;

    void Initialize() override;
    // Ends the grass-map subscriptions, the warm-up step and a pending delayed save.
    void Dispose() override;

    // Inspection (tests).
    float Resource() const { return _resource; }
    engine::ecs::Entity PrefabEntity() const { return _prefab; }
    bool IsSavePending() const { return !_saveTimer.IsDisposed(); }

private:
    void OnErased(glm::vec2 pos, EGrass type);
    // False when the type has no grass-type entry (nothing is made).
    bool SpawnHay(glm::vec2 pos, EGrass type, bool withJump);
    void SaveHaySpawnedData(EGrass type);
    glm::vec3 GetSpawnJumpSpeed() const;
    void WarmUpHayPrefab();

    Collaborators _s;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::ecs::Entity _prefab;
    float _resource = 0.0f;
    engine::rx::Disposable _saveTimer;
    engine::Random _random;
};

}  // namespace game
