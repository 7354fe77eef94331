#pragma once
// The henhouse and the barn as the platform builder puts them together: purchase, zones, pen,
// trough, piles, feed points, animals, signs and their object contexts; and the farm's
// navigation for the animals, bound with the platform.

#include "farm/layout/FarmLayout.h"

namespace engine {
class GameObject;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

class Zone;

// The parts of an animal building on its root (its model and zone are there already).
void AddAnimalBuildingParts(engine::GameObject& root, const FarmLayout::Building& building, Zone& zone);

// PlatformSceneInstaller, with the farm: the animals' navigation mesh and crowd, single.
void BindFarmAnimalsPlatform(engine::di::Container& c);

}  // namespace game
