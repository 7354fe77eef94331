/*
 * Hands a system its own queries and the frame time, and lets it run only while enabled with no
 * required query empty.
 */
#include "engine/ecs/SystemBase.h"

#include "engine/ecs/World.h"

namespace engine::ecs {

EntityQuery& SystemBase::GetEntityQuery() {
    _queries.push_back(std::make_unique<EntityQuery>(*_world, this));
    return *_queries.back();
}

float SystemBase::DeltaTime() const {
    return _world->DeltaTime();
}

bool SystemBase::ShouldRun() const {
    if (!Enabled) return false;
    for (const EntityQuery* q : _required)
        if (q->IsEmpty()) return false;
    return true;
}

}  // namespace engine::ecs
