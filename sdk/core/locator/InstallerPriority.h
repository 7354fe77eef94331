#pragma once
// Order in which the locator runs installers; lower runs first. Instant installers run inside
// AddInstaller itself.

namespace sdk {

enum class InstallerPriority {
    Instant = 0,
    Module = 1,
    AnalyticsService = 2,
    Service = 3,
    AdvertisingService = 4,
    Default = 5,
    Debug = 6,
};

}  // namespace sdk
