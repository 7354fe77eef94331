#pragma once
// The haptics plug-in as the game uses it: a global on/off switch and two pulse strengths.
// It gives no pulse while switched off.

namespace game {

class ITaptic {
public:
    virtual ~ITaptic() = default;

    virtual bool IsActive() const = 0;
    virtual void SetActive(bool state) = 0;
    virtual void Light() = 0;
    virtual void Medium() = 0;
};

}  // namespace game
