#include "engine/ecs/ParallelCommandBuffer.h"

#include <tbb/enumerable_thread_specific.h>

#include <thread>

namespace engine::ecs {

struct ParallelCommandBuffer::Impl {
    explicit Impl(World& world)
        : locals([w = &world] { return EntityCommandBuffer(*w); }),
          owner(std::this_thread::get_id()),
          ownerLocal(&locals.local()) {}
    tbb::enumerable_thread_specific<EntityCommandBuffer> locals;
    std::thread::id owner;
    EntityCommandBuffer* ownerLocal;
    // Kept from frame to frame.
    std::vector<EcsCommand> merged;
    std::vector<EcsApply> mergedApplies;
};

ParallelCommandBuffer::ParallelCommandBuffer(World& world) : _world(&world), _impl(std::make_unique<Impl>(world)) {}
ParallelCommandBuffer::~ParallelCommandBuffer() = default;

EntityCommandBuffer& ParallelCommandBuffer::Local() {
    // The thread that made the buffer (the main one, which runs every job inline without workers)
    // skips the thread-local look-up.
    if (std::this_thread::get_id() == _impl->owner) return *_impl->ownerLocal;
    return _impl->locals.local();
}

std::size_t ParallelCommandBuffer::Count() const {
    std::size_t n = 0;
    for (auto& local : _impl->locals) n += local.Count();
    return n;
}

void ParallelCommandBuffer::Playback() {
    EntityCommandBuffer* only = nullptr;
    std::size_t lists = 0;
    for (auto& local : _impl->locals)
        if (!local.IsEmpty()) {
            only = &local;
            ++lists;
        }
    if (lists == 0) return;
    // One thread's list (every inline run) plays back as it stands.
    if (lists == 1) {
        only->Playback();
        return;
    }
    auto& all = _impl->merged;
    auto& applies = _impl->mergedApplies;
    for (auto& local : _impl->locals) {
        // Each thread's own order matters only within one entity's key, which one thread records.
        for (EcsCommand c : local.Commands()) {
            if (c.Apply) {
                applies.push_back(std::move(local.Applies()[c.Apply - 1]));
                c.Apply = static_cast<std::uint32_t>(applies.size());
            }
            all.push_back(c);
        }
        local.Clear();
    }
    PlaybackCommands(*_world, all, applies);
}

}  // namespace engine::ecs
