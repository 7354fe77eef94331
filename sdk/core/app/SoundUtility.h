#pragma once
// The device's sound state from the publisher's native sound helper; off the device it is not
// muted and reports no volume.

namespace sdk {

class SoundUtility {
public:
    static bool IsMuted() { return false; }
    // Volume as a share of the maximum (0..1); 0 when the platform does not say.
    static float Volume() { return 0.0f; }
};

}  // namespace sdk
