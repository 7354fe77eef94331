#pragma once
// The platform scene's boosts: the boosts manager, the pick-up spawner with its factory, the
// sell boost and the two popup controllers that start a boost and the trolley.

namespace engine::di {
class Container;
}
namespace engine {
class PrefabRegistry;
}

namespace game {

struct BoostsConfig;

// The manager is bound (so initialized) before the spawner: the spawner reads its states.
void BindBoostsPlatform(engine::di::Container& c);
void RegisterBoostTemplates(engine::PrefabRegistry& prefabs, const BoostsConfig& config);

}  // namespace game
