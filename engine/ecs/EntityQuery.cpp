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
    return !_all.empty() || !_any.empty();
}

bool EntityQuery::ChunkPasses(std::uint32_t chunk, std::uint32_t since) const {
    for (ComponentTypeId id : _all)
        if (_world->Find(id)->ChunkCount(chunk) == 0) return false;
    if (!_any.empty()) {
        bool any = false;
        for (ComponentTypeId id : _any) any = any || _world->Find(id)->ChunkCount(chunk) > 0;
        if (!any) return false;
    }
    if (_changed.empty() || since == 0) return true;
    for (ComponentTypeId id : _changed)
        if (_world->Find(id)->ChunkVersion(chunk) > since) return true;
    return false;
}

void EntityQuery::CollectChunks() {
    _chunks.clear();
    const std::uint32_t since = _owner ? _owner->LastSystemVersion() : 0;
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    const std::uint32_t version = _world->GlobalSystemVersion();
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, since)) continue;
        _chunks.push_back(c);
        for (ComponentTypeId id : _write) const_cast<IComponentStorage*>(_world->Find(id))->MarkWritten(c, version);
    }
}

void EntityQuery::MarkWrittenWhere(World& world, std::uint32_t chunk, std::uint32_t version) const {
    for (ComponentTypeId id : _writtenWhere)
        const_cast<IComponentStorage*>(world.Find(id))->MarkWritten(chunk, version);
}

bool EntityQuery::IsEmpty() const {
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, 0)) continue;
        const std::uint32_t begin = c * ChunkSize, end = std::min(begin + ChunkSize, _world->SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (Matches(i)) return false;
    }
    return true;
}

std::size_t EntityQuery::CalculateEntityCount() const {
    return ToEntityArray().size();
}

std::vector<Entity> EntityQuery::ToEntityArray() const {
    std::vector<Entity> out;
    const std::uint32_t count = (_world->SlotCount() + ChunkSize - 1) / ChunkSize;
    for (std::uint32_t c = 0; c < count; ++c) {
        if (!ChunkPasses(c, 0)) continue;
        const std::uint32_t begin = c * ChunkSize, end = std::min(begin + ChunkSize, _world->SlotCount());
        for (std::uint32_t i = begin; i < end; ++i)
            if (Matches(i)) out.push_back(_world->EntityAt(i));
    }
    return out;
}

}  // namespace engine::ecs
