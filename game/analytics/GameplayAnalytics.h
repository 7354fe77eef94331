#pragma once
// The gameplay events, the frame rate they report and the level and purchase reporting. A component of the main scene,
// made with its context; it sends nothing yet.

#include "engine/core/Component.h"

namespace game {

class GameplayAnalytics final : public engine::Component {};

}  // namespace game
