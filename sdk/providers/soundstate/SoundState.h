#pragma once
// The device's sound state for whoever asks: one manager, made on the first query and kept for
// the run. This build has no Android library, so SoundManager_Any answers. Nothing in the game
// depends on it.

namespace sdk {

class ISoundManager;

class SoundState {
public:
    static float GetVolume();
    static bool IsMuted();

private:
    // Main thread; the lazy creation takes no lock.
    static ISoundManager& Manager();
};

}  // namespace sdk
