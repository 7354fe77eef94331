/*
 * Keeps the haptics settings in class-wide statics, zero and off until the setters store new
 * values as given.
 */
#include "core/startup/HapticPlugin.h"

namespace game {

int HapticPlugin::_lightDuration = 0;
int HapticPlugin::_lightAmplitude = 0;
bool HapticPlugin::_enabled = false;

void HapticPlugin::SetLightPulse(int duration, int amplitude) {
    _lightDuration = duration;
    _lightAmplitude = amplitude;
}

void HapticPlugin::SetEnabled(bool enabled) {
    _enabled = enabled;
}

}  // namespace game
