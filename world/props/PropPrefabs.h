#pragma once
// The island props, low-poly and built in code: a fence and a crate that burst into their boards,
// a flower bed whose petals fly off the stems, and a bush that hops away. Each stands on the
// `Destructibles` layer with a trigger that only the hero meets.

#include "world/props/PropLayout.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class PropPrefabs {
public:
    static engine::GameObject& Build(engine::Scene& scene, const PropPlacement& placement);
};

}  // namespace game
