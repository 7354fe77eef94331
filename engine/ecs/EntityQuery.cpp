/*
 * Finds matching entities in two steps: ChunkPasses rejects whole chunks by component counts and
 * change versions, then a Lookup tests each slot's presence flags. CollectChunks fills the list
 * that ForEach and ScheduleParallel walk, while IsEmpty and ToEntityArray scan the chunks
 * themselves and ignore the change filter. Storages are dereferenced unchecked because the With
 * methods create them as they register a type; only Prefab's may be missing.
 */
#include "engine/ecs/EntityQuery.h"

#include "engine/ecs/SystemBase.h"

namespace engine::ecs {

bool EntityQuery::Matches(std::uint32_t index) const {
    if (!_world->EntityAt(index).Version) return false;
    if (const IComponentStorage* prefab = _world->Find(TypeIdOf<Prefab>()); prefab && prefab->Has(index)) return false;
    for (ComponentTypeId id : _all)
        if (!_world->Find(id)->Has(index)) return false;
    for (ComponentTypeId id : _none)
        if (_world->Find(id)->Has(index)) return false;
    if (!_any.empty()) {
        bool any = false;
        for (ComponentTypeId id : _any) any = any || _world->Find(id)->Has(index);
        if (!any) return false;
    }
    // A query with only WithNone types matches nothing; Lookup keeps the same rule as matchesNone.
    return !_all.empty() || !_any.empty();
}

// Keeps each list within the fixed MaxTypes arrays, which Prepare fills without a bounds check.
void EntityQuery::CheckTypeCount() const {
    if (_all.size() > MaxTypes || _none.size() > MaxTypes || _any.size() > MaxTypes)
        throw std::length_error("An entity query names too many component types");
}

// Takes raw pointers into the world's arrays, so it must run again once new slots may have moved
// them.
void EntityQuery::Prepare(Lookup& lookup) const {
    lookup.alive = _world->AliveFlags();
    lookup.versions = _world->SlotVersions();
    const IComponentStorage* prefab = _world->Find(TypeIdOf<Prefab>());
    lookup.prefab = prefab ? prefab->PresentFlags() : nullptr;
    lookup.allCount = _all.size();
    for (std::size_t k = 0; k < _all.size(); ++k) lookup.all[k] = _world->Find(_all[k])->PresentFlags();
    lookup.noneCount = _none.size();
    for (std::size_t k = 0; k < _none.size(); ++k) lookup.none[k] = _world->Find(_none[k])->PresentFlags();
    lookup.anyCount = _any.size();
    for (std::size_t k = 0; k < _any.size(); ++k) lookup.any[k] = _world->Find(_any[k])->PresentFlags();
    lookup.slots = _world->SlotCount();
    lookup.matchesNone = _all.empty() && _any.empty();
}

// One sum can stand for all the types: as long as each storage's version only grows, no change
// cancels another.
std::uint64_t EntityQuery::LayoutVersion() const {
    std::uint64_t sum = 0;
    if (const IComponentStorage* prefab = _world->Find(TypeIdOf<Prefab>())) sum += prefab->LayoutVersion();
    for (const auto* types : {&_all, &_none, &_any})
        for (ComponentTypeId id : *types) sum += _world->Find(id)->LayoutVersion();
    return sum;
}

// A pass is only a maybe: a chunk where one entity has A and another has B passes for A and B, yet
// may hold no match.
bool EntityQuery::ChunkPasses(std::uint32_t chunk, std::uint32_t since) const {
    for (ComponentTypeId id : _all)
        if (_world->Find(id)->ChunkCount(chunk) == 0) return false;
    if (!_any.empty()) {
        bool any = false;
        for (ComponentTypeId id : _any) any = any || _world->Find(id)->ChunkCount(chunk) > 0;
        if (!any) return false;
    }
    if (_changed.empty() || since == 0) return true;
    // The comparison is strict: with since at 6, a chunk written at 7 passes and one written at 6
    // does not.
    for (ComponentTypeId id : _changed)
        if (_world->Find(id)->ChunkVersion(chunk) > since) return true;
    return false;
}

void EntityQuery::CollectChunks() {
    _chunks.clear();
    const std::uint32_t since = _owner ? _owner->LastSystemVersion() : _since;
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    const std::uint32_t version = _world->GlobalSystemVersion();
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, since)) continue;
        _chunks.push_back(c);
        // Marked after the chunk's own filter test and before the visit, even if no entity in it
        // turns out to match.
        for (ComponentTypeId id : _write) const_cast<IComponentStorage*>(_world->Find(id))->MarkWritten(c, version);
    }
}

void EntityQuery::MarkWrittenWhere(World& world, std::uint32_t chunk, std::uint32_t version) const {
    for (ComponentTypeId id : _writtenWhere)
        const_cast<IComponentStorage*>(world.Find(id))->MarkWritten(chunk, version);
}

// A local Lookup leaves a running visit's _lookup untouched; the scan stops at the first match.
bool EntityQuery::IsEmpty() const {
    Lookup lookup;
    Prepare(lookup);
    if (lookup.matchesNone) return true;
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, 0)) continue;
        const std::uint32_t begin = c * ChunkSize, end = std::min(begin + ChunkSize, _world->SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (lookup.Matches(i)) return false;
    }
    return true;
}

// Builds the whole array just to count it, so IsEmpty is cheaper for a yes or no.
std::size_t EntityQuery::CalculateEntityCount() const {
    return ToEntityArray().size();
}

std::vector<Entity> EntityQuery::ToEntityArray() const {
    std::vector<Entity> out;
    Lookup lookup;
    Prepare(lookup);
    if (lookup.matchesNone) return out;
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, 0)) continue;
        const std::uint32_t begin = c * ChunkSize, end = std::min(begin + ChunkSize, _world->SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (lookup.Matches(i)) out.push_back(lookup.At(i));
    }
    return out;
}

}  // namespace engine::ecs
