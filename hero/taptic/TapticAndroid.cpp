/*
 * Counts each pulse and logs it; while switched off, a request changes neither the counter nor the
 * log.
 */
#include "hero/taptic/TapticAndroid.h"

#include "engine/core/Log.h"

namespace game {

void TapticAndroid::Light() {
    if (!_active) return;
    ++_light;
    engine::Log::Debug("Taptic: light pulse");
}

void TapticAndroid::Medium() {
    if (!_active) return;
    ++_medium;
    engine::Log::Debug("Taptic: medium pulse");
}

}  // namespace game
