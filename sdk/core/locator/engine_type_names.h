#pragma once
// Locator names of the engine types the SDK binds (declared here, not in the engine, which
// knows nothing of the SDK).

#include "sdk/core/locator/TypeInfo.h"

#include "engine/rx/MainThreadDispatcher.h"

QUORLANE_TYPE(engine::rx::MainThreadDispatcher);
