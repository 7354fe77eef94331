/*
 * Turns the native object's integer volume into a share of its maximum and passes the mute flag
 * through.
 */
#include "sdk/providers/soundstate/SoundManager_Android.h"

namespace sdk {

SoundManager_Android::SoundManager_Android(std::unique_ptr<ISoundStateNativeObject> soundManager)
    : _soundManager(std::move(soundManager)) {}

float SoundManager_Android::GetVolume() {
    const int volume = _soundManager->GetVolume();
    const int maxVolume = _soundManager->GetMaxVolume();
    // Casting before dividing keeps the fraction: 3 of 12 gives 0.25, not 0.
    return static_cast<float>(volume) / static_cast<float>(maxVolume);
}

bool SoundManager_Android::IsMuted() {
    return _soundManager->IsMuted();
}

}  // namespace sdk
