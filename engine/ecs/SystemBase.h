#pragma once
// A system of an ecs::World: per-frame work over queries. The world creates it (OnCreate),
// its group updates it once a frame in order (OnUpdate) and the world destroys it (OnDestroy).
// Systems that touch components on the main thread have the world's jobs completed first;
// systems that only schedule jobs say so with RunsAsJob().

#include "engine/ecs/EntityQuery.h"

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine::ecs {

class World;

class SystemBase {
public:
    virtual ~SystemBase() = default;

    World& GetWorld() const { return *_world; }
    // The global version at which this system last ran (0: never).
    std::uint32_t LastSystemVersion() const { return _lastSystemVersion; }
    const std::vector<std::type_index>& UpdateBeforeTypes() const { return _updateBefore; }

    bool Enabled = true;

protected:
    virtual void OnCreate() {}
    virtual void OnUpdate() = 0;
    virtual void OnDestroy() {}
    // True when OnUpdate only schedules jobs and so need not wait for the ones in flight.
    virtual bool RunsAsJob() const { return false; }

    // A query owned by this system; its change filters compare with LastSystemVersion.
    EntityQuery& GetEntityQuery();
    // The system runs only while every required query matches at least one entity.
    void RequireForUpdate(const EntityQuery& query) { _required.push_back(&query); }
    template <typename T>
    void UpdateBefore() {
        _updateBefore.emplace_back(typeid(T));
    }
    float DeltaTime() const;

private:
    friend class World;
    friend class SystemGroup;
    bool ShouldRun() const;

    World* _world = nullptr;
    std::uint32_t _lastSystemVersion = 0;
    std::vector<std::unique_ptr<EntityQuery>> _queries;
    std::vector<const EntityQuery*> _required;
    std::vector<std::type_index> _updateBefore;
};

}  // namespace engine::ecs
