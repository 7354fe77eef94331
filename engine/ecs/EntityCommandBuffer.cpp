#include "engine/ecs/EntityCommandBuffer.h"

#include <algorithm>

namespace engine::ecs {

void PlaybackCommands(World& world, std::vector<EcsCommand>& commands, std::vector<EcsApply>& applies) {
    auto before = [](const EcsCommand& a, const EcsCommand& b) { return a.SortKey < b.SortKey; };
    // A list recorded in key order (one thread over its chunks in turn) needs no sort.
    if (!std::is_sorted(commands.begin(), commands.end(), before))
        std::stable_sort(commands.begin(), commands.end(), before);
    for (auto& c : commands) {
        if (!world.Exists(c.Target)) continue;
        if (c.Op)
            c.Op(world, c.Target);
        else if (c.Apply)
            applies[c.Apply - 1](world, c.Target);
    }
    commands.clear();
    applies.clear();
}

void EntityCommandBuffer::Playback() {
    PlaybackCommands(*_world, _commands, _applies);
}

}  // namespace engine::ecs
