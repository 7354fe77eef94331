#pragma once
// The SDK's debug switch. Off: the debug module installs nothing and no module registers controls
// on the debug panel.

namespace sdk {

struct QuorlaneDebug {
    static constexpr bool IsDebug = false;
};

}  // namespace sdk
