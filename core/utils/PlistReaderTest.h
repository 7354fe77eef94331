#pragma once
// An empty component kept because scenes name it; it does nothing.

#include "engine/core/Component.h"

namespace game {

class PlistReaderTest : public engine::Component {};

}  // namespace game
