#include "engine/ecs/EntityCommandBuffer.h"

#include <algorithm>

namespace engine::ecs {

void PlaybackCommands(World& world, std::vector<EcsCommand>& commands) {
    std::stable_sort(commands.begin(), commands.end(), [](const EcsCommand& a, const EcsCommand& b) {
        return a.SortKey != b.SortKey ? a.SortKey < b.SortKey : a.Sequence < b.Sequence;
    });
    for (auto& c : commands)
        if (world.Exists(c.Target)) c.Apply(world, c.Target);
    commands.clear();
}

void EntityCommandBuffer::Playback() {
    PlaybackCommands(*_world, _commands);
}

}  // namespace engine::ecs
