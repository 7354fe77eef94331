#pragma once
// The device's answer, over one object of the sound-state library's Android class
// com.quorlane.soundstate.SoundManager, made once and kept for the run. Every query asks the
// device afresh, and nothing is caught: a failing call reaches the caller.

#include "sdk/providers/soundstate/ISoundManager.h"

#include <memory>

namespace sdk {

// The Android object's methods the manager calls.
class ISoundStateNativeObject {
public:
    virtual ~ISoundStateNativeObject() = default;
    virtual int GetVolume() = 0;
    virtual int GetMaxVolume() = 0;
    virtual bool IsMuted() = 0;
};

class SoundManager_Android final : public ISoundManager {
public:
    explicit SoundManager_Android(std::unique_ptr<ISoundStateNativeObject> soundManager);
    float GetVolume() override;
    bool IsMuted() override;

private:
    std::unique_ptr<ISoundStateNativeObject> _soundManager;
};

}  // namespace sdk
