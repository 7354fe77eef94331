/*
 * Forwards both queries to a shared manager.
 */
#include "sdk/providers/soundstate/SoundState.h"

#include "sdk/providers/soundstate/SoundManager_Any.h"

#include <memory>

namespace sdk {

ISoundManager& SoundState::Manager() {
    static std::unique_ptr<ISoundManager> manager;
    // Whichever query comes first finds the pointer null and creates the manager; later ones reuse
    // it.
    if (!manager) manager = std::make_unique<SoundManager_Any>();
    return *manager;
}

float SoundState::GetVolume() {
    return Manager().GetVolume();
}

bool SoundState::IsMuted() {
    return Manager().IsMuted();
}

}  // namespace sdk
