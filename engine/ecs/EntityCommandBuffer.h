#pragma once
// Structural changes recorded now and applied later on the main thread, by Playback. Commands
// are applied in sort-key order, and in recording order for equal keys (the sort is stable). A command whose entity
// no longer exists when it is played back is skipped: another system may have destroyed it.

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ecs {

using EcsApply = std::function<void(World&, Entity)>;

// A small plain record, so lists of tens of thousands grow and sort as plain memory.
struct EcsCommand {
    Entity Target;
    int SortKey = 0;
    // The rest (values, set-up): 1 + the place of its function in the buffer's list.
    std::uint32_t Apply = 0;
    // Removals and destruction carry no values: a plain function.
    void (*Op)(World&, Entity) = nullptr;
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
        RecordOp(sortKey, e, &RemoveEach<T>);
    }
    // The types removed one after another, in the order given, as one command.
    template <typename... T>
    void RemoveComponents(Entity e, int sortKey = 0) {
        RecordOp(sortKey, e, &RemoveEach<T...>);
    }
    void DestroyEntity(Entity e, int sortKey = 0) {
        RecordOp(sortKey, e, [](World& w, Entity x) { w.DestroyEntity(x); });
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
    void Playback();  // applies and clears; the lists keep their storage for the next recording
    void Clear() {
        _commands.clear();
        _applies.clear();
    }

    // Used by the parallel buffer to merge its threads' lists.
    std::vector<EcsCommand>& Commands() { return _commands; }
    std::vector<EcsApply>& Applies() { return _applies; }

private:
    template <typename... T>
    static void RemoveEach(World& w, Entity x) {
        w.RemoveComponents<T...>(x);
    }
    void Record(int sortKey, Entity e, EcsApply apply) {
        _applies.push_back(std::move(apply));
        _commands.push_back(EcsCommand{e, sortKey, static_cast<std::uint32_t>(_applies.size()), nullptr});
    }
    void RecordOp(int sortKey, Entity e, void (*op)(World&, Entity)) {
        _commands.push_back(EcsCommand{e, sortKey, 0, op});
    }

    World* _world;
    std::vector<EcsCommand> _commands;
    std::vector<EcsApply> _applies;
};

// Applies commands to the world in sort-key order (recording order for equal keys), then clears
// both lists.
void PlaybackCommands(World& world, std::vector<EcsCommand>& commands, std::vector<EcsApply>& applies);

}  // namespace engine::ecs
