/*
 * Collects a device profile from /proc, /sys, SDL, statvfs and the environment. Read runs the
 * whole collection, passing the /proc texts to the parsers and copying the shared GPU record under
 * a mutex. SetGpuInfo therefore has to run before a Read that should name the GPU. A source that
 * gives nothing leaves a default or a fallback, and Read returns a profile without reporting
 * errors.
 */
#include "engine/platform/DeviceProfile.h"

#include "engine/platform/DeviceInfo.h"

#include <SDL.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

// Reads until the end rather than asking for the size, since /proc files report a size of 0. A
// file that cannot be opened gives an empty string.
std::string Slurp(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The cpufreq files hold kHz, so "3600000" gives 3600. A result of 0 means the file was missing or
// did not start with a number.
int ReadKhzAsMhz(const char* path) {
    const std::string text = Trim(Slurp(path));
    if (text.empty()) return 0;
    char* end = nullptr;
    const long khz = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int>(khz / 1000);
}

// A static inside a function is built on first use, so the mutex and the record below do not
// depend on the start-up order of globals.
std::mutex& GpuMutex() {
    static std::mutex mutex;
    return mutex;
}

GpuProfile& SharedGpu() {
    static GpuProfile gpu;
    return gpu;
}

}  // namespace

void DeviceProfile::SetGpuInfo(GpuProfile gpu) {
    std::lock_guard lock(GpuMutex());
    SharedGpu() = std::move(gpu);
}

GpuProfile DeviceProfile::GpuFromGl(std::string_view vendor, std::string_view renderer, std::string_view version,
                                    int memoryMb) {
    GpuProfile gpu;
    gpu.Name = renderer;
    gpu.Vendor = vendor;
    if (!version.empty()) gpu.GraphicsApi = "OpenGL " + std::string(version);
    gpu.Multithreaded = false;
    gpu.MemorySizeMb = memoryMb > 0 ? memoryMb : 0;
    return gpu;
}

// Reads "key : value" lines. The text repeats a block for each logical processor, so "processor"
// lines are counted, while name, vendor and clock come from the first line that fills them. Those
// fields must be empty or 0 on entry to be set.
void DeviceProfile::ParseCpuInfo(std::string_view text, DeviceProfile& profile) {
    int processors = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // The last line may lack a newline; start then moves past the end and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        if (key == "processor") ++processors;
        if (key == "model name" && profile.CpuName.empty()) {
            profile.CpuName = value;
            profile.CpuNameSource = "/proc/cpuinfo";
        }
        if (key == "vendor_id" && profile.CpuVendor.empty()) profile.CpuVendor = value;
        // atoi stops at the decimal point, so "2400.123" gives 2400. This is the clock at the
        // moment of reading, which Read replaces when cpufreq gives a maximum.
        if (key == "cpu MHz" && profile.CpuFrequencyMax == 0) profile.CpuFrequencyMax = std::atoi(value.c_str());
    }
    // Assigned even when nothing was counted; Read takes 0 as the cue to ask sysconf.
    profile.CpuCores = processors;
}

void DeviceProfile::ParseMemInfo(std::string_view text, DeviceProfile& profile) {
    const auto field = [&](std::string_view key) -> std::uint64_t {
        const auto at = text.find(key);
        if (at == std::string_view::npos) return 0;
        // strtoull skips the padding and stops before "kB": "MemTotal:   16000 kB" gives 16000 *
        // 1024 = 16384000 bytes. The copy is there because a string_view need not end in a NUL.
        return std::strtoull(std::string(text.substr(at + key.size())).c_str(), nullptr, 10) * 1024;
    };
    profile.RamTotal = field("MemTotal:");
    profile.RamFree = field("MemAvailable:");
}

std::string DeviceProfile::LocaleName(std::string_view posix) {
    std::string name(posix.substr(0, posix.find_first_of(".@")));
    // Tested after the suffix is cut, so "C.UTF-8" also becomes "en-US".
    if (name.empty() || name == "C" || name == "POSIX") return "en-US";
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

std::uint64_t DeviceProfile::FreeRam() {
    DeviceProfile profile;
    ParseMemInfo(Slurp("/proc/meminfo"), profile);
    return profile.RamFree;
}

DeviceProfile DeviceProfile::Read(std::string_view storageFolder) {
    DeviceProfile p;
    const DeviceInfo info = DeviceInfo::Current();
    p.Model = info.ModelName;
    p.OperatingSystem = info.OsVersion;
    p.Manufacturer = Trim(Slurp("/sys/devices/virtual/dmi/id/sys_vendor"));
    p.Brand = p.Manufacturer;
    utsname uts{};
    if (uname(&uts) == 0) p.CpuType = uts.machine;

    int seconds = 0, percent = -1;
    switch (SDL_GetPowerInfo(&seconds, &percent)) {
        case SDL_POWERSTATE_ON_BATTERY:
            p.BatteryStatus = "Discharging";
            break;
        case SDL_POWERSTATE_CHARGING:
            p.BatteryStatus = "Charging";
            break;
        case SDL_POWERSTATE_CHARGED:
            p.BatteryStatus = "Full";
            break;
        case SDL_POWERSTATE_NO_BATTERY:
            p.BatteryStatus = "NotCharging";
            break;
        default:
            p.BatteryStatus = "Unknown";
            break;
    }
    // A desktop without a battery runs on mains: full.
    p.BatteryLevel = percent >= 0 ? static_cast<float>(percent) / 100.0f : 1.0f;

    {
        // Held for the copy alone, so the slower file reads below do not block SetGpuInfo.
        std::lock_guard lock(GpuMutex());
        p.Gpu = SharedGpu();
    }

    // Has to come before the next two lines: it overwrites the core count and fills the maximum
    // clock only while that is 0, and they then correct both.
    ParseCpuInfo(Slurp("/proc/cpuinfo"), p);
    if (p.CpuCores == 0) p.CpuCores = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    // A 0 is not stored, so the clock from /proc/cpuinfo stays when cpufreq is unavailable.
    if (const int max = ReadKhzAsMhz("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) p.CpuFrequencyMax = max;
    p.CpuFrequencyMin = ReadKhzAsMhz("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_min_freq");
    ParseMemInfo(Slurp("/proc/meminfo"), p);

    // The display can be queried only while SDL's video is running; otherwise size and Dpi stay 0
    // and the orientation stays "Landscape".
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_DisplayMode mode{};
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
            p.ScreenWidth = mode.w;
            p.ScreenHeight = mode.h;
            // A square screen counts as landscape.
            p.ScreenOrientation = mode.h > mode.w ? "Portrait" : "Landscape";
        }
        float ddpi = 0.0f;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0) p.Dpi = ddpi;
    }

    struct statvfs fs {};
    const std::string folder(storageFolder);
    if (!folder.empty() && statvfs(folder.c_str(), &fs) == 0) {
        // f_bavail counts the blocks open to unprivileged users, so this can be less than all the
        // free space. Both counts are in units of f_frsize and are widened to 64 bits before
        // multiplying.
        p.StorageMainFree = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
        p.StorageMainTotal = static_cast<std::int64_t>(fs.f_blocks) * static_cast<std::int64_t>(fs.f_frsize);
    }

    const char* lang = std::getenv("LC_ALL");
    // LC_ALL takes precedence over LANG, and an empty value counts as unset.
    if (!lang || !*lang) lang = std::getenv("LANG");
    p.Locale = LocaleName(lang ? lang : "");
    const char* tz = std::getenv("TZ");
    // POSIX allows a leading colon, so ":Europe/Berlin" gives "Europe/Berlin". The file is read
    // only when TZ is unset or empty.
    std::string zone = tz && *tz ? std::string(tz[0] == ':' ? tz + 1 : tz) : Trim(Slurp("/etc/timezone"));
    p.TimeZoneId = zone.empty() ? "UTC" : zone;
    return p;
}

}  // namespace engine
