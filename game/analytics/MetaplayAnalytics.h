#pragma once
// The farm's events. A component of the main scene, made with its context; it sends nothing yet.

#include "engine/core/Component.h"

namespace game {

class MetaplayAnalytics final : public engine::Component {};

}  // namespace game
