#include "engine/ecs/ParallelCommandBuffer.h"

#include <tbb/enumerable_thread_specific.h>

namespace engine::ecs {

struct ParallelCommandBuffer::Impl {
    explicit Impl(World& world) : locals([w = &world] { return EntityCommandBuffer(*w); }) {}
    tbb::enumerable_thread_specific<EntityCommandBuffer> locals;
};

ParallelCommandBuffer::ParallelCommandBuffer(World& world) : _world(&world), _impl(std::make_unique<Impl>(world)) {}
ParallelCommandBuffer::~ParallelCommandBuffer() = default;

EntityCommandBuffer& ParallelCommandBuffer::Local() {
    return _impl->locals.local();
}

std::size_t ParallelCommandBuffer::Count() const {
    std::size_t n = 0;
    for (auto& local : _impl->locals) n += local.Count();
    return n;
}

void ParallelCommandBuffer::Playback() {
    std::vector<EcsCommand> all;
    for (auto& local : _impl->locals) {
        auto& commands = local.Commands();
        // Each thread's own order matters only within one entity's key, which one thread records.
        for (auto& c : commands) all.push_back(std::move(c));
        commands.clear();
    }
    PlaybackCommands(*_world, all);
}

}  // namespace engine::ecs
