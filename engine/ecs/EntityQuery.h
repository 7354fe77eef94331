#pragma once
// Which entities a system visits: all of some component types, none of others, never template
// entities. A change filter skips chunks in which none of the filtered components was written
// since the owning system last ran ("written" means opened for writing, as in the engine's
// other ECS: a query that writes a type marks the chunks it visits). Write<T> types are marked.
// WrittenWhere<T> types are marked only in chunks where the visiting function returned true (a
// function returning nothing counts as a write everywhere), so a system that leaves most
// entities alone does not wake the change filters of the systems after it.

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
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
        CheckTypeCount();
        return *this;
    }
    // Read and written: counts as a write of every visited chunk.
    template <typename... T>
    EntityQuery& WithWrite() {
        WithAll<T...>();
        (_write.push_back(TypeIdOf<T>()), ...);
        return *this;
    }
    // Read and written where the visit says so (fn returns true for an entity it changed).
    template <typename... T>
    EntityQuery& WithWrittenWhere() {
        WithAll<T...>();
        (_writtenWhere.push_back(TypeIdOf<T>()), ...);
        return *this;
    }
    template <typename... T>
    EntityQuery& WithAny() {
        (_any.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        CheckTypeCount();
        return *this;
    }
    template <typename... T>
    EntityQuery& WithNone() {
        (_none.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        CheckTypeCount();
        return *this;
    }
    template <typename... T>
    EntityQuery& WithChangeFilter() {
        (_changed.push_back(TypeIdOf<T>()), ...);
        (_world->Storage<T>(), ...);
        return *this;
    }
    // For a query no system owns: the change filter passes chunks written after `version` (0: all).
    void SetChangedSince(std::uint32_t version) { _since = version; }

    bool Matches(std::uint32_t index) const;
    // Ignores the change filter.
    bool IsEmpty() const;
    std::size_t CalculateEntityCount() const;
    std::vector<Entity> ToEntityArray() const;

    // Main thread. fn(Entity). Marks written chunks first.
    template <typename F>
    void ForEach(F&& fn) {
        CollectChunks();
        Prepare(_lookup);
        const std::uint32_t version = _world->GlobalSystemVersion();
        for (std::uint32_t chunk : _chunks)
            if (VisitChunk(chunk, fn)) MarkWrittenWhere(*_world, chunk, version);
    }

    // A parallel job over the passing chunks: fn(Entity, int sortKey) on worker threads; the sort
    // key is the entity's slot index, so command playback order does not depend on the threads.
    // The job is in flight until the world's next sync point. The job before it is completed
    // first: it may still read this query's chunks or mark the ones read here.
    template <typename F>
    void ScheduleParallel(F fn) {
        _world->Jobs().Complete();
        CollectChunks();
        if (_chunks.empty()) return;
        Prepare(_lookup);
        // Kept in the query from frame to frame, so scheduling allocates nothing once warm.
        Job<F>& job = JobFor<F>();
        job.self = this;
        job.world = _world;
        job.version = _world->GlobalSystemVersion();
        job.fn.emplace(std::move(fn));
        _world->Jobs().Schedule(_chunks.size(), &Job<F>::Run, &job);
    }

    // Changes whenever an entity gains or loses one of the query's types (or the template tag):
    // while it stands still, the query matches the same entities.
    std::uint64_t LayoutVersion() const;

    // Chunks the last ForEach/ScheduleParallel visited (tests and the benchmark read it).
    const std::vector<std::uint32_t>& VisitedChunks() const { return _chunks; }

private:
    struct JobBase {
        virtual ~JobBase() = default;
    };
    template <typename F>
    struct Job final : JobBase {
        EntityQuery* self = nullptr;
        World* world = nullptr;
        std::uint32_t version = 0;
        std::optional<F> fn;
        // Each chunk is one range's alone, so marking it from the job races with nothing.
        static void Run(void* context, std::size_t b, std::size_t e) {
            Job& j = *static_cast<Job*>(context);
            for (std::size_t i = b; i < e; ++i)
                if (j.self->VisitChunkConst(j.self->_chunks[i], *j.world, *j.fn))
                    j.self->MarkWrittenWhere(*j.world, j.self->_chunks[i], j.version);
        }
    };
    template <typename F>
    Job<F>& JobFor() {
        static const char type = 0;
        if (_jobType != &type) {
            _job = std::make_unique<Job<F>>();
            _jobType = &type;
        }
        return static_cast<Job<F>&>(*_job);
    }

    // The presence flags of the query's types, taken as a visit starts: no entity or component
    // type is created while one runs, so the arrays stay where they are until it ends.
    static constexpr std::size_t MaxTypes = 16;
    struct Lookup {
        const std::uint8_t* alive = nullptr;
        const std::uint32_t* versions = nullptr;
        const std::uint8_t* prefab = nullptr;
        const std::uint8_t* all[MaxTypes] = {};
        const std::uint8_t* none[MaxTypes] = {};
        const std::uint8_t* any[MaxTypes] = {};
        std::size_t allCount = 0, noneCount = 0, anyCount = 0;
        std::uint32_t slots = 0;  // the world's slot count when taken
        bool matchesNone = true;  // a query of no types matches nothing
        bool Matches(std::uint32_t i) const {
            if (!alive[i] || (prefab && prefab[i])) return false;
            for (std::size_t k = 0; k < allCount; ++k)
                if (!all[k][i]) return false;
            for (std::size_t k = 0; k < noneCount; ++k)
                if (none[k][i]) return false;
            if (anyCount == 0) return true;
            for (std::size_t k = 0; k < anyCount; ++k)
                if (any[k][i]) return true;
            return false;
        }
        Entity At(std::uint32_t i) const { return Entity{i, versions[i]}; }
    };
    void Prepare(Lookup& lookup) const;
    void CheckTypeCount() const;
    void CollectChunks();
    bool ChunkPasses(std::uint32_t chunk, std::uint32_t since) const;
    void MarkWrittenWhere(World& world, std::uint32_t chunk, std::uint32_t version) const;
    // Whether the chunk counts as written for the WrittenWhere types.
    template <typename F>
    bool VisitChunk(std::uint32_t chunk, F& fn) {
        if (_lookup.matchesNone) return false;
        const std::uint32_t begin = chunk * ChunkSize;
        const std::uint32_t end = std::min(begin + ChunkSize, _world->SlotCount());
        bool wrote = false;
        for (std::uint32_t i = begin; i < end; ++i) {
            if (!_lookup.Matches(i)) continue;
            if constexpr (std::is_same_v<std::invoke_result_t<F&, Entity>, bool>)
                wrote = fn(_lookup.At(i)) || wrote;
            else
                fn(_lookup.At(i)), wrote = true;
            // A new entity made on the main thread may have moved every flag array.
            if (_world->SlotCount() != _lookup.slots) Prepare(_lookup);
        }
        return wrote;
    }
    template <typename F>
    bool VisitChunkConst(std::uint32_t chunk, World& world, F& fn) const {
        if (_lookup.matchesNone) return false;
        const std::uint32_t begin = chunk * ChunkSize;
        const std::uint32_t end = std::min(begin + ChunkSize, world.SlotCount());
        bool wrote = false;
        for (std::uint32_t i = begin; i < end; ++i) {
            if (!_lookup.Matches(i)) continue;
            if constexpr (std::is_same_v<std::invoke_result_t<F&, Entity, int>, bool>)
                wrote = fn(_lookup.At(i), static_cast<int>(i)) || wrote;
            else
                fn(_lookup.At(i), static_cast<int>(i)), wrote = true;
        }
        return wrote;
    }

    World* _world;
    const SystemBase* _owner;
    std::uint32_t _since = 0;
    std::vector<ComponentTypeId> _all, _write, _writtenWhere, _any, _none, _changed;
    std::vector<std::uint32_t> _chunks;
    Lookup _lookup;  // the running visit's
    std::unique_ptr<JobBase> _job;
    const void* _jobType = nullptr;
};

}  // namespace engine::ecs
