/*
 * Cut texels arrive through one grass-map stream and restored ones through another. Both end in
 * SpawnHay, which copies the template entity, but only the cut path passes through the area
 * accumulator, the launch and the profile count. Initialize has to run first, since it looks up
 * the template and opens both subscriptions. Dispose closes them together with the save timer,
 * because their callbacks hold a bare pointer to this spawner.
 */
#include "world/hay/HayEcsSpawner.h"

#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/physics/Physics.h"
#include "engine/rx/FrameScheduler.h"
#include "world/grass/IGrassMap.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayPrefabComponent.h"
#include "world/hay/IEntitiesDestroyer.h"
#include "world/hay/IHayCollector.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hay/LayingHayTag.h"
#include "world/hay/StaticSpawnedHayComponent.h"

#include <glm/gtc/quaternion.hpp>

#include <stdexcept>

namespace game {

namespace {
// The values follow the field order of Collaborators, since the braces match by position. Only the
// collector may be absent.
HayEcsSpawner::Collaborators FromResolver(engine::di::Resolver& r) {
    auto grassMap = r.Resolve<IGrassMap>();
    return HayEcsSpawner::Collaborators{r.Resolve<engine::ecs::World>(), r.Resolve<engine::rx::FrameScheduler>(),
                                        grassMap->ErasedOne(),           grassMap->OnRestoreBlock(),
                                        r.Resolve<HayConfig>(),          r.Resolve<GrassConfig>(),
                                        r.Resolve<GrassTypesConfig>(),   r.Resolve<TimingsConfig>(),
                                        r.TryResolve<IHayCollector>(),   r.Resolve<IEntitiesDestroyer>(),
                                        r.Resolve<GameProfile>(),        r.Resolve<IGameProfileManager>()};
}
}  // namespace

HayEcsSpawner::HayEcsSpawner(engine::di::Resolver& resolver) : HayEcsSpawner(FromResolver(resolver)) {}

HayEcsSpawner::HayEcsSpawner(Collaborators services) : _s(std::move(services)) {
    if (!_s.World || !_s.Scheduler || !_s.Hay || !_s.Grass || !_s.GrassTypes || !_s.Timings || !_s.Destroyer ||
        !_s.Profile || !_s.ProfileManager)
        throw std::invalid_argument("HayEcsSpawner is missing a service");
}

HayEcsSpawner::~HayEcsSpawner() {
    Dispose();
}

void HayEcsSpawner::Initialize() {
    // Clearing comes before the subscriptions, so hay restored through OnRestoreBlock is not wiped
    // along with the old.
    _s.Destroyer->DestroyAllHays();

    engine::ecs::EntityQuery holders(*_s.World);
    holders.WithAll<ecs::HayPrefabComponent>();
    auto found = holders.ToEntityArray();
    // With no holder entity the template stays null: the warm-up then does nothing, and SpawnHay
    // throws at the first hay of a known type.
    _prefab = found.empty() ? engine::ecs::Entity::Null()
                            : _s.World->GetComponent<ecs::HayPrefabComponent>(found.front()).Value;

    _s.ErasedOne.Subscribe([this](const ErasedTexel& t) { OnErased(t.pos, t.type); }).AddTo(_lifetimeDisposables);
    _s.OnRestoreBlock.Subscribe([this](const ErasedTexel& t) { SpawnHay(t.pos, t.type, false); })
        .AddTo(_lifetimeDisposables);

    WarmUpHayPrefab();
}

void HayEcsSpawner::Dispose() {
    _lifetimeDisposables.Dispose();
    // The timer captures this spawner: once it is gone the save is not its to make (the profile
    // is saved by whoever changes it next, and on every focus change).
    _saveTimer.Dispose();
}

void HayEcsSpawner::OnErased(glm::vec2 pos, EGrass type) {
    const float d = _s.Grass->LODs.empty() ? 1.0f : static_cast<float>(_s.Grass->LODs.front().Density);
    // A texel covers 1/d by 1/d: a density of 10 adds 0.01, so 100 texels make one hay when
    // GrassCellsIn1hay is 1.
    _resource += 1.0f / (d * d);
    // A float sum of texel areas drifts below the exact total (100 x 0.01 < 1): allow for it, so
    // every hay takes exactly GrassCellsIn1hay of cut area.
    if (_resource < _s.Hay->GrassCellsIn1hay * (1.0f - 1e-5f)) return;
    // Subtracting instead of zeroing carries any surplus over to the next hay. The area is spent
    // even when SpawnHay then refuses the type, and one texel yields at most one hay.
    _resource -= _s.Hay->GrassCellsIn1hay;
    // Only hay that exists is counted: the count is what a restart puts back on the ground.
    if (SpawnHay(pos, type, true)) SaveHaySpawnedData(type);
}

bool HayEcsSpawner::SpawnHay(glm::vec2 pos, EGrass type, bool withJump) {
    auto data = _s.GrassTypes->Types.find(type);
    if (data == _s.GrassTypes->Types.end()) return false;
    if (!_s.World->Exists(_prefab)) throw std::logic_error("HayEcsSpawner: the world has no hay template entity");

    engine::ecs::World& w = *_s.World;
    engine::ecs::Entity e = w.Instantiate(_prefab);
    w.SetComponent<engine::ecs::Translation>(e, {glm::vec3(pos.x, 0.5f, pos.y)});
    const glm::vec3 euler = glm::radians(glm::vec3(_random.Value(), _random.Value(), _random.Value()) * 360.0f);
    w.SetComponent<engine::ecs::Rotation>(e, {glm::quat(euler)});
    if (w.HasComponent<engine::ecs::RenderMesh>(e))
        w.GetComponentRW<engine::ecs::RenderMesh>(e).Material = data->second.Material;

    // HayEntityTemplate already puts a HayComponent on the template, so its copies take the first
    // branch; adding covers a template without one.
    if (w.HasComponent<ecs::HayComponent>(e))
        w.SetComponent<ecs::HayComponent>(e, {type});
    else
        w.AddComponent<ecs::HayComponent>(e, {type});
    w.AddComponent<ecs::LayingHayTag>(e);
    w.AddComponent<ecs::GridPositionComponent>(e);
    w.AddComponent<ecs::CollectBanComponent>(e, {_s.Hay->CollectBanTime});
    if (withJump)
        w.AddComponent<ecs::JumpHayComponent>(e, {true, GetSpawnJumpSpeed(), glm::vec3(0.0f), _s.Hay->MaxJumpDuration});
    else
        w.AddComponent<ecs::StaticSpawnedHayComponent>(e, {_s.Hay->MaxJumpDuration});
    return true;
}

// The count changes at once but the save waits, and a new hay restarts the timer. With a delay of
// 2, hays at 0, 1 and 1.5 give a single save at 3.5.
void HayEcsSpawner::SaveHaySpawnedData(EGrass type) {
    _saveTimer.Dispose();
    ++_s.Profile->SpawnedHays[type];
    _saveTimer = _s.Scheduler->Timer(_s.Timings->ProfileSaveDelay).Subscribe([this] {
        _saveTimer.Release();
        _s.ProfileManager->Save(false);
    });
}

// A body thrown up at g*t/2 is back at its starting height after t, and moving at b/t covers b
// meanwhile. Gravity of -10, a JumpTime of 0.6 and a distance of 0.9 give 3 up and 1.5 backward. A
// zero JumpTime gives no backward part instead of a division by zero. HayJumpSystem scales the
// result by the inverse mass.
glm::vec3 HayEcsSpawner::GetSpawnJumpSpeed() const {
    const glm::vec3 g = engine::Physics::Gravity();
    const float t = _s.Hay->JumpTime;
    const float b = _s.Hay->JumpHeroBackwardDistance;
    // Without a hero (an island scene run on its own) the hay jumps straight up.
    const glm::vec3 forward = _s.Hero ? _s.Hero->Transform().Forward() : glm::vec3(0.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    return up * (-g.y * t / 2.0f) - forward * (t > 0.0f ? b / t : 0.0f);
}

// Makes one copy at a height of -100 and destroys it in the next frame, without counting it. The
// callback shares ownership of the world, so it needs nothing from this spawner.
void HayEcsSpawner::WarmUpHayPrefab() {
    if (!_s.World->Exists(_prefab)) return;
    engine::ecs::Entity warm = _s.World->Instantiate(_prefab);
    _s.World->SetComponent<engine::ecs::Translation>(warm, {glm::vec3(0.0f, -100.0f, 0.0f)});
    auto world = _s.World;
    _s.Scheduler->NextFrame().Subscribe([world, warm] { world->DestroyEntity(warm); }).AddTo(_lifetimeDisposables);
}

}  // namespace game
