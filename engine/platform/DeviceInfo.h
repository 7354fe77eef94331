#pragma once
// What the game reports about the device (support links, analytics): the model, the operating
// system's description and the application's version. Read once from the system.

#include <string>

namespace engine {

struct DeviceInfo {
    static constexpr const char* AppVersionText = "0.1.0";

    std::string ModelName;  // e.g. "LENOVO 20XW" (from DMI), else "Linux PC"
    std::string OsVersion;  // e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm)) x86_64"
    std::string AppVersion = AppVersionText;

    static DeviceInfo Current();
};

}  // namespace engine
