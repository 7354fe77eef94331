/*
 * Hands out entities as a slot index plus a version, and keeps the component storages sized to the
 * slots. Structural changes first check that no job is in flight, since they resize or edit
 * storages that jobs may be reading. A frame stores its delta time and runs the simulation group,
 * which ends by playing back the command buffers handed out meanwhile.
 */
#include "engine/ecs/World.h"

#include "engine/ecs/ParallelCommandBuffer.h"
#include "engine/ecs/SystemBase.h"
#include "engine/ecs/SystemGroup.h"

namespace engine::ecs {

World::World() : _simulation(std::make_unique<SystemGroup>(*this)) {}

World::~World() {
    try {
        // Jobs may still use the storages, so they finish first; an exception leaving a destructor
        // would end the program.
        _jobs.Complete();
    } catch (...) {
    }
    _simulation->DestroyAll();
}

void World::RequireNoJobs(const char* what) const {
    if (_jobs.InFlight())
        throw std::logic_error(std::string(what) + " while an ECS job runs; record it in a command buffer");
}

void World::RequireStructural(Entity e, const char* what) {
    RequireNoJobs(what);
    if (!Exists(e)) throw std::logic_error(std::string(what) + " on an entity that does not exist");
}

Entity World::CreateEntity() {
    RequireNoJobs("CreateEntity");
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_versions.size());
        _versions.push_back(1);
        _alive.push_back(0);
        // Only a brand new slot makes the storages grow; a reused one already has its place in
        // them.
        for (auto& s : _storages)
            if (s) s->Resize(SlotCount());
    }
    _alive[index] = 1;
    ++_liveCount;
    return Entity{index, _versions[index]};
}

Entity World::Instantiate(Entity prefab) {
    if (!Exists(prefab)) throw std::logic_error("Instantiate of an entity that does not exist");
    Entity e = CreateEntity();
    for (auto& s : _storages)
        if (s) s->CopySlot(prefab.Index, e.Index, _globalVersion);
    // The storage is looked up directly, so none is created when no Prefab tag was ever stored.
    if (auto* tag = _storages.size() > TypeIdOf<Prefab>() ? _storages[TypeIdOf<Prefab>()].get() : nullptr)
        tag->Remove(e.Index);
    return e;
}

void World::DestroyEntity(Entity e) {
    RequireNoJobs("DestroyEntity");
    if (!Exists(e)) return;
    for (auto& s : _storages)
        if (s) s->Remove(e.Index);
    _alive[e.Index] = 0;
    // Example: slot 3 at version 1 moves to 2, so the old handle fails Exists while the next
    // entity made there gets version 2.
    ++_versions[e.Index];
    if (_versions[e.Index] == 0) _versions[e.Index] = 1;  // never hand out the null version
    _free.push_back(e.Index);
    --_liveCount;
}

IComponentStorage& World::StorageFor(ComponentTypeId id, std::unique_ptr<IComponentStorage> (*make)()) {
    if (id >= _storages.size()) _storages.resize(id + 1);
    if (!_storages[id]) {
        RequireNoJobs("A new component type");
        _storages[id] = make();
        _storages[id]->Resize(SlotCount());
    }
    return *_storages[id];
}

void World::AddSystem(std::unique_ptr<SystemBase> system) {
    system->_world = this;
    SystemBase& ref = *system;
    _simulation->Add(std::move(system));
    // OnCreate comes after the world pointer is set, because queries are built from it.
    ref.OnCreate();
}

std::vector<SystemBase*> World::Systems() const {
    return _simulation->Systems();
}

ParallelCommandBuffer& World::CreateEndSimulationCommandBuffer() {
    // Buffers are reused frame after frame, so a steady frame allocates no new buffer.
    if (_endSimulationUsed == _endSimulationBuffers.size())
        _endSimulationBuffers.push_back(std::make_unique<ParallelCommandBuffer>(*this));
    return *_endSimulationBuffers[_endSimulationUsed++];
}

void World::PlaybackEndSimulation() {
    for (std::size_t i = 0; i < _endSimulationUsed; ++i) _endSimulationBuffers[i]->Playback();
    _endSimulationUsed = 0;
}

void World::Update(float deltaTime) {
    _deltaTime = deltaTime;
    _simulation->Update();
}

}  // namespace engine::ecs
