#pragma once
// The game's adapter over the haptics plug-in. There is no vibration motor on a desktop, so the
// pulses are written to the log at debug level; the switch behaves as on a phone.

#include "hero/taptic/ITaptic.h"

namespace game {

class TapticAndroid final : public ITaptic {
public:
    explicit TapticAndroid(bool active = true) : _active(active) {}

    bool IsActive() const override { return _active; }
    void SetActive(bool state) override { _active = state; }
    void Light() override;
    void Medium() override;

    int LightCount() const { return _light; }
    int MediumCount() const { return _medium; }

private:
    bool _active;
    int _light = 0;
    int _medium = 0;
};

}  // namespace game
