#pragma once
// Structural changes recorded now and applied later on the main thread, by Playback. Commands
// are applied in sort-key order, and in recording order for equal keys. A command whose entity
// no longer exists when it is played back is skipped: another system may have destroyed it.

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ecs {

struct EcsCommand {
    int SortKey = 0;
    std::uint32_t Sequence = 0;
    Entity Target;
    std::function<void(World&, Entity)> Apply;
};

class EntityCommandBuffer {
public:
    explicit EntityCommandBuffer(World& world) : _world(&world) {}

    template <typename T>
    void AddComponent(Entity e, const T& value = T{}, int sortKey = 0) {
        Record(sortKey, e, [value](World& w, Entity x) { w.AddComponent<T>(x, value); });
    }
    template <typename T>
    void SetComponent(Entity e, const T& value, int sortKey = 0) {
        Record(sortKey, e, [value](World& w, Entity x) {
            if (w.HasComponent<T>(x)) w.SetComponent<T>(x, value);
        });
    }
    template <typename T>
    void RemoveComponent(Entity e, int sortKey = 0) {
        Record(sortKey, e, [](World& w, Entity x) { w.RemoveComponent<T>(x); });
    }
    void DestroyEntity(Entity e, int sortKey = 0) {
        Record(sortKey, e, [](World& w, Entity x) { w.DestroyEntity(x); });
    }
    // A new copy of `prefab`, then `setup` on it, at playback.
    void Instantiate(Entity prefab, std::function<void(World&, Entity)> setup, int sortKey = 0) {
        Record(sortKey, prefab, [setup = std::move(setup)](World& w, Entity p) {
            Entity e = w.Instantiate(p);
            if (setup) setup(w, e);
        });
    }

    std::size_t Count() const { return _commands.size(); }
    bool IsEmpty() const { return _commands.empty(); }
    void Playback();  // applies and clears
    void Clear() { _commands.clear(); }

    // Used by the parallel buffer to merge its threads' lists.
    std::vector<EcsCommand>& Commands() { return _commands; }

private:
    void Record(int sortKey, Entity e, std::function<void(World&, Entity)> apply) {
        _commands.push_back(EcsCommand{sortKey, static_cast<std::uint32_t>(_commands.size()), e, std::move(apply)});
    }

    World* _world;
    std::vector<EcsCommand> _commands;
};

// Applies commands to the world in (sort key, sequence) order.
void PlaybackCommands(World& world, std::vector<EcsCommand>& commands);

}  // namespace engine::ecs
