#pragma once
// The answer of builds without the native sound-state library: full volume, never muted.

#include "sdk/providers/soundstate/ISoundManager.h"

namespace sdk {

class SoundManager_Any final : public ISoundManager {
public:
    float GetVolume() override { return 1.0f; }
    bool IsMuted() override { return false; }
};

}  // namespace sdk
