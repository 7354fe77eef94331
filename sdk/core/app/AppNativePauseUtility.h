#pragma once
// Records whether the SDK asked the native side to pause the application (full-screen ads).
// Only Android has a native pause, and it is not implemented there either; elsewhere the request
// is only recorded.

namespace sdk {

class AppNativePauseUtility {
public:
    static void SetNativePause(bool paused) { State() = paused; }
    static bool IsNativePaused() { return State(); }

private:
    static bool& State() {
        static bool paused = false;
        return paused;
    }
};

}  // namespace sdk
