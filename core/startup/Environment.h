#pragma once
// The look of one scene's surroundings: its main light and its water plane. Present once in the
// platform scene and once in each island scene; their contexts bind it under "Platform" and
// "Island", and the island look reads both.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Environment final : public engine::Component {
public:
    engine::Ref<engine::GameObject> Light;       // the scene's main light
    engine::Ref<engine::GameObject> WaterPlane;  // the water plane, with its water settings
};

}  // namespace game
