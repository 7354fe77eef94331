#pragma once
// The desktop's answers to the analytics device profile, read from the system when asked: /proc
// for the CPU and memory, statvfs of a folder for storage, SDL for power and (once its video is
// up) the display, the environment for the locale and time zone. The GL strings come from
// whoever owns the window (SetGpuInfo); a headless run has none.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct GpuProfile {
    std::string Name;
    std::string Vendor;
    std::string GraphicsApi;
    bool Multithreaded = false;
    int MemorySizeMb = 0;
};

struct DeviceProfile {
    std::string Brand;
    std::string Manufacturer;
    std::string Model;
    std::string OperatingSystem;
    int ApiVersion = 0;
    float BatteryLevel = -1.0f;             // 0..1; -1 when unknown
    std::string BatteryStatus = "Unknown";  // Charging, Discharging, Full, NotCharging, Unknown

    GpuProfile Gpu;

    std::string CpuNameSource;  // "/proc/cpuinfo" when that named the CPU
    std::string CpuName;
    std::string CpuType;  // the machine's architecture
    std::string CpuVendor;
    int CpuCores = 0;
    int CpuFrequencyMax = 0;  // MHz
    int CpuFrequencyMin = 0;

    std::uint64_t RamFree = 0;  // bytes
    std::uint64_t RamTotal = 0;

    std::string ScreenOrientation = "Landscape";
    float Dpi = 0.0f;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    float Brightness = 1.0f;

    std::int64_t StorageMainFree = 0;  // bytes
    std::int64_t StorageMainTotal = 0;
    std::int64_t StorageExtendedFree = 0;
    std::int64_t StorageExtendedTotal = 0;

    std::string Locale;  // e.g. "en-US"
    std::string TimeZoneId;
    std::string CarrierName;
    bool HeadphonesPlugged = false;

    // `storageFolder` is the folder whose file system counts as main storage (the data folder);
    // without one (or when it cannot be read) storage stays 0.
    static DeviceProfile Read(std::string_view storageFolder);
    // Free memory now, in bytes (MemAvailable).
    static std::uint64_t FreeRam();

    // The window's GL strings, for profiles read after it.
    static void SetGpuInfo(GpuProfile gpu);
    // The profile of a GL context: the renderer names the GPU, the API is "OpenGL " + GL_VERSION.
    // We draw on one thread only.
    static GpuProfile GpuFromGl(std::string_view vendor, std::string_view renderer, std::string_view version,
                                int memoryMb);

    // Parsers of the system texts (tests feed them samples).
    static void ParseCpuInfo(std::string_view text, DeviceProfile& profile);
    static void ParseMemInfo(std::string_view text, DeviceProfile& profile);
    // "de_DE.UTF-8" -> "de-DE"; "C", "POSIX" and "" -> "en-US".
    static std::string LocaleName(std::string_view posixLocale);
};

}  // namespace engine
