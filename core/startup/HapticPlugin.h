#pragma once
// Stand-in for the device haptics plug-in: the desktop has no vibration motor, so it only keeps
// the settings the game gives it (light pulse duration and amplitude in the plug-in's units, and
// the on switch) for the haptics layer to read.

namespace game {

class HapticPlugin {
public:
    static void SetLightPulse(int duration, int amplitude);
    static void SetEnabled(bool enabled);

    static int LightPulseDuration() { return _lightDuration; }
    static int LightPulseAmplitude() { return _lightAmplitude; }
    static bool IsEnabled() { return _enabled; }

private:
    static int _lightDuration;
    static int _lightAmplitude;
    static bool _enabled;
};

}  // namespace game
