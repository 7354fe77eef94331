#pragma once
// What the sound-state service asks of a platform: the device's volume as a share of its maximum
// and whether it is muted.

namespace sdk {

class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    virtual float GetVolume() = 0;
    virtual bool IsMuted() = 0;
};

}  // namespace sdk
