#pragma once
// Which entities a system visits: all of some component types, none of others, never template
// entities. A change filter skips chunks in which none of the filtered components was written
// since the owning system last ran ("written" means opened for writing, as in the engine's
// other ECS: a query that writes a type marks the chunks it visits). Write<T> types are marked.

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"

#include <cstdint>
#include <vector>

namespace engine::ecs {

class SystemBase;

class EntityQuery {
public:
    // `owner` (may be null) gives the version that change filters compare against.
    explicit EntityQuery(World& world, const SystemBase* owner = nullptr) : _world(&world), _owner(owner) {}

    template <typename... T>
    EntityQuery& WithAll() {
        (_all.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        return *this;
    }
    // Read and written: counts as a write of every visited chunk.
    template <typename... T>
    EntityQuery& WithWrite() {
        WithAll<T...>();
        (_write.push_back(TypeIdOf<T>()), ...);
        return *this;
    }
    template <typename... T>
    EntityQuery& WithAny() {
        (_any.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        return *this;
    }
    template <typename... T>
    EntityQuery& WithNone() {
        (_none.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        return *this;
    }
    template <typename... T>
    EntityQuery& WithChangeFilter() {
        (_changed.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        return *this;
    }

    bool Matches(std::uint32_t index) const;
    // Ignores the change filter.
    bool IsEmpty() const;
    std::size_t CalculateEntityCount() const;
    std::vector<Entity> ToEntityArray() const;

    // Main thread. fn(Entity). Marks written chunks first.
    template <typename F>
    void ForEach(F&& fn) {
        CollectChunks();
        for (std::uint32_t chunk : _chunks) VisitChunk(chunk, fn);
    }

    // A parallel job over the passing chunks: fn(Entity, int sortKey) on worker threads; the sort
    // key is the entity's slot index, so command playback order does not depend on the threads.
    // The job is in flight until the world's next sync point.
    template <typename F>
    void ScheduleParallel(F fn) {
        CollectChunks();
        auto chunks = _chunks;
        const std::size_t count = chunks.size();
        World* world = _world;
        const EntityQuery* self = this;
        world->Jobs().Schedule(count,
                               [self, world, chunks = std::move(chunks), fn](std::size_t b, std::size_t e) mutable {
                                   for (std::size_t i = b; i < e; ++i) self->VisitChunkConst(chunks[i], *world, fn);
                               });
    }

    // Chunks the last ForEach/ScheduleParallel visited (tests and the benchmark read it).
    const std::vector<std::uint32_t>& VisitedChunks() const { return _chunks; }

private:
    void CollectChunks();
    bool ChunkPasses(std::uint32_t chunk, std::uint32_t since) const;
    template <typename F>
    void VisitChunk(std::uint32_t chunk, F& fn) {
        const std::uint32_t begin = chunk * ChunkSize;
        const std::uint32_t end = std::min(begin + ChunkSize, _world->SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (Matches(i)) fn(_world->EntityAt(i));
    }
    template <typename F>
    void VisitChunkConst(std::uint32_t chunk, World& world, F& fn) const {
        const std::uint32_t begin = chunk * ChunkSize;
        const std::uint32_t end = std::min(begin + ChunkSize, world.SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (Matches(i)) fn(world.EntityAt(i), static_cast<int>(i));
    }

    World* _world;
    const SystemBase* _owner;
    std::vector<ComponentTypeId> _all, _write, _any, _none, _changed;
    std::vector<std::uint32_t> _chunks;
};

}  // namespace engine::ecs
