#pragma once
// A command buffer that jobs write from several worker threads at once: each thread records into
// its own list; Playback (main thread, no job in flight) merges them by sort key, so the result
// does not depend on how the work was split.

#include "engine/ecs/EntityCommandBuffer.h"

#include <memory>

namespace engine::ecs {

class ParallelCommandBuffer {
public:
    explicit ParallelCommandBuffer(World& world);
    ~ParallelCommandBuffer();
    ParallelCommandBuffer(const ParallelCommandBuffer&) = delete;
    ParallelCommandBuffer& operator=(const ParallelCommandBuffer&) = delete;

    template <typename T>
    void AddComponent(int sortKey, Entity e, const T& value = T{}) {
        Local().AddComponent<T>(e, value, sortKey);
    }
    template <typename T>
    void RemoveComponent(int sortKey, Entity e) {
        Local().RemoveComponent<T>(e, sortKey);
    }
    template <typename... T>
    void RemoveComponents(int sortKey, Entity e) {
        Local().RemoveComponents<T...>(e, sortKey);
    }
    void DestroyEntity(int sortKey, Entity e) { Local().DestroyEntity(e, sortKey); }

    std::size_t Count() const;
    void Playback();

private:
    EntityCommandBuffer& Local();

    struct Impl;
    World* _world;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::ecs
