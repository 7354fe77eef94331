#pragma once
// An entity world: owns the entities (versioned handles over reused slots), one storage per
// component type, the systems of its simulation group and the job runner. Structural changes
// (create, destroy, add or remove a component) happen on the main thread while no job runs;
// jobs record theirs in command buffers that the group plays back at its end.

#include "engine/ecs/ComponentStorage.h"
#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/JobRunner.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::ecs {

class ParallelCommandBuffer;
class SystemBase;
class SystemGroup;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Entities
    Entity CreateEntity();
    // A copy of every component of `prefab` but its Prefab tag.
    Entity Instantiate(Entity prefab);
    void DestroyEntity(Entity e);  // a stale or null handle is ignored
    bool Exists(Entity e) const {
        return !e.IsNull() && e.Index < _versions.size() && _versions[e.Index] == e.Version && _alive[e.Index];
    }
    // The live entity in a slot, or null.
    Entity EntityAt(std::uint32_t index) const {
        return index < _alive.size() && _alive[index] ? Entity{index, _versions[index]} : Entity::Null();
    }
    std::size_t EntityCount() const { return _liveCount; }
    // One flag per slot: 1 while the slot holds a live entity.
    const std::uint8_t* AliveFlags() const { return _alive.data(); }
    const std::uint32_t* SlotVersions() const { return _versions.data(); }
    std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(_versions.size()); }

    // --- Components (Get reads; GetRW and Set count as a write for change filters)
    template <typename T>
    void AddComponent(Entity e, const T& value = T{}) {
        RequireStructural(e, "AddComponent");
        Storage<T>().Set(e.Index, value, _globalVersion);
    }
    template <typename T>
    void RemoveComponent(Entity e) {
        RequireStructural(e, "RemoveComponent");
        Storage<T>().Remove(e.Index);
    }
    // Several at once, in the order given, with one check of the entity.
    template <typename... T>
    void RemoveComponents(Entity e) {
        RequireStructural(e, "RemoveComponents");
        (Storage<T>().Remove(e.Index), ...);
    }
    template <typename T>
    bool HasComponent(Entity e) const {
        const IComponentStorage* s = Find(TypeIdOf<T>());
        return Exists(e) && s && s->Has(e.Index);
    }
    template <typename T>
    const T& GetComponent(Entity e) const {
        return const_cast<World*>(this)->Checked<T>(e);
    }
    template <typename T>
    T& GetComponentRW(Entity e) {
        T& value = Checked<T>(e);
        Storage<T>().MarkWritten(e.Index / ChunkSize, _globalVersion);
        return value;
    }
    template <typename T>
    void SetComponent(Entity e, const T& value) {
        GetComponentRW<T>(e) = value;
    }

    template <typename T>
    ComponentStorage<T>& Storage() {
        const ComponentTypeId id = TypeIdOf<T>();
        if (id < _storages.size() && _storages[id]) return static_cast<ComponentStorage<T>&>(*_storages[id]);
        return static_cast<ComponentStorage<T>&>(
            StorageFor(id, [] { return std::unique_ptr<IComponentStorage>(new ComponentStorage<T>()); }));
    }
    const IComponentStorage* Find(ComponentTypeId id) const {
        return id < _storages.size() ? _storages[id].get() : nullptr;
    }

    // --- Change versions: bumped around every system update; writes carry the current one.
    std::uint32_t GlobalSystemVersion() const { return _globalVersion; }

    void AdvanceVersion() { ++_globalVersion; }

    // --- Systems and frames
    SystemGroup& Simulation() { return *_simulation; }
    template <typename T, typename... A>
    T& CreateSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        AddSystem(std::move(system));
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (auto* s : Systems())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    std::vector<SystemBase*> Systems() const;

    // A buffer that the simulation group plays back at its end, after waiting for the jobs.
    ParallelCommandBuffer& CreateEndSimulationCommandBuffer();

    // Runs the simulation group once with this frame's delta time.
    void Update(float deltaTime);
    float DeltaTime() const { return _deltaTime; }

    // --- Jobs
    JobRunner& Jobs() { return _jobs; }
    void CompleteAllJobs() { _jobs.Complete(); }

    // --- Entity physics settings: the flat ground's height (gravity is the engine's).
    float GroundHeight() const { return _groundHeight; }
    void SetGroundHeight(float y) { _groundHeight = y; }

private:
    friend class SystemGroup;
    void AddSystem(std::unique_ptr<SystemBase> system);
    void PlaybackEndSimulation();
    IComponentStorage& StorageFor(ComponentTypeId id, std::unique_ptr<IComponentStorage> (*make)());
    void RequireStructural(Entity e, const char* what);
    void RequireNoJobs(const char* what) const;
    template <typename T>
    T& Checked(Entity e) {
        if (!HasComponent<T>(e)) throw std::logic_error("Entity has no component of the requested type");
        return Storage<T>()[e.Index];
    }

    std::vector<std::uint32_t> _versions;
    std::vector<std::uint8_t> _alive;
    std::vector<std::uint32_t> _free;
    std::size_t _liveCount = 0;
    std::vector<std::unique_ptr<IComponentStorage>> _storages;
    std::uint32_t _globalVersion = 1;
    float _deltaTime = 0.0f;
    float _groundHeight = 0.0f;
    JobRunner _jobs;
    std::unique_ptr<SystemGroup> _simulation;
    std::vector<std::unique_ptr<ParallelCommandBuffer>> _endSimulationBuffers;
    std::size_t _endSimulationUsed = 0;
};

}  // namespace engine::ecs
