/*
 * Passes the engine's Start callback on to the facade's start-up.
 */
#include "sdk/core/QuorlaneBootstrap.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void QuorlaneBootstrap::Start() {
    Quorlane::Initialize();
}

}  // namespace sdk
