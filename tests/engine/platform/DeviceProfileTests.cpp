// The desktop device profile's readers of the system texts, and a read of this machine.

#include "engine/platform/DeviceProfile.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace engine {
namespace {

TEST(DeviceProfile, CpuInfoGivesNameVendorCoresAndSpeed) {
    DeviceProfile p;
    // Two processor blocks give two cores. Their speeds differ, and 2400 rather than the later
    // 1200 must remain, so the highest is kept and not the last.
    DeviceProfile::ParseCpuInfo(
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7\n"
        "cpu MHz\t\t: 2400.000\n\nprocessor\t: 1\nvendor_id\t: GenuineIntel\n"
        "model name\t: Intel(R) Core(TM) i7\ncpu MHz\t\t: 1200.000\n",
        p);
    EXPECT_EQ(p.CpuName, "Intel(R) Core(TM) i7");
    EXPECT_EQ(p.CpuNameSource, "/proc/cpuinfo");
    EXPECT_EQ(p.CpuVendor, "GenuineIntel");
    EXPECT_EQ(p.CpuCores, 2);
    EXPECT_EQ(p.CpuFrequencyMax, 2400);
}

TEST(DeviceProfile, ACpuWithoutAModelNameHasNoNameSource) {
    DeviceProfile p;
    DeviceProfile::ParseCpuInfo("processor : 0\nHardware : something\n", p);
    EXPECT_TRUE(p.CpuName.empty());
    // The source names where the CPU name came from, so it stays empty when no "model name" line
    // was found. The processor line still counts as a core.
    EXPECT_TRUE(p.CpuNameSource.empty());
    EXPECT_EQ(p.CpuCores, 1);
}

TEST(DeviceProfile, MemInfoIsReadInBytes) {
    DeviceProfile p;
    // Free memory is taken from MemAvailable (8000000), not from MemFree (100), and a kB here is
    // 1024 bytes.
    DeviceProfile::ParseMemInfo("MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n", p);
    EXPECT_EQ(p.RamTotal, 16000000ull * 1024);
    EXPECT_EQ(p.RamFree, 8000000ull * 1024);
}

// The encoding after the dot and the modifier after the @ are dropped and the underscore becomes a
// hyphen. The C locale and an empty name fall back to en-US.
TEST(DeviceProfile, LocaleNamesAreTagged) {
    EXPECT_EQ(DeviceProfile::LocaleName("de_DE.UTF-8"), "de-DE");
    EXPECT_EQ(DeviceProfile::LocaleName("fr_CA@euro"), "fr-CA");
    EXPECT_EQ(DeviceProfile::LocaleName("C.UTF-8"), "en-US");
    EXPECT_EQ(DeviceProfile::LocaleName(""), "en-US");
}

TEST(DeviceProfile, AGlContextNamesTheGpuByItsRenderer) {
    // The renderer, second argument, becomes the name; the version gets "OpenGL " in front.
    const GpuProfile gpu =
        DeviceProfile::GpuFromGl("Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile) Mesa 22.3.6", 0);
    EXPECT_EQ(gpu.Name, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(gpu.Vendor, "Mesa");
    EXPECT_EQ(gpu.GraphicsApi, "OpenGL 4.5 (Core Profile) Mesa 22.3.6");
    EXPECT_FALSE(gpu.Multithreaded);
    EXPECT_EQ(gpu.MemorySizeMb, 0);
    // An empty version must not leave a bare "OpenGL " prefix, and a negative memory size is
    // raised to 0.
    EXPECT_EQ(DeviceProfile::GpuFromGl("", "", "", -3).GraphicsApi, "") << "no context, no API";
    EXPECT_EQ(DeviceProfile::GpuFromGl("", "", "", -3).MemorySizeMb, 0);
}

TEST(DeviceProfile, TheWindowsGpuReachesLaterProfiles) {
    // The GPU is stored outside any profile and copied into those read later, so it is cleared
    // again before the checks; otherwise later tests would see it.
    DeviceProfile::SetGpuInfo(DeviceProfile::GpuFromGl("Acme", "Acme R9", "3.3", 2048));
    const DeviceProfile p = DeviceProfile::Read({});
    DeviceProfile::SetGpuInfo({});
    EXPECT_EQ(p.Gpu.Name, "Acme R9");
    EXPECT_EQ(p.Gpu.MemorySizeMb, 2048);
    EXPECT_EQ(DeviceProfile::Read({}).Gpu.Name, "") << "a run without a window has no GPU";
}

// Main storage is the file system of the folder asked for, not of the working folder: a folder
// on the memory file system (another one than the build tree's, on most machines) shows it.
TEST(DeviceProfile, StorageIsMeasuredOnTheGivenFolder) {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = base / ("mowland-profile-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    struct statvfs expected {};
    ASSERT_EQ(statvfs(folder.c_str(), &expected), 0);
    // Read while the folder still exists, since a missing folder yields 0.
    const DeviceProfile p = DeviceProfile::Read(folder.string());
    fs::remove_all(folder);
    // Both factors are widened before the multiplication. Only the total is compared: free space
    // may change between the two measurements.
    EXPECT_EQ(p.StorageMainTotal,
              static_cast<std::int64_t>(expected.f_blocks) * static_cast<std::int64_t>(expected.f_frsize));
    EXPECT_GT(p.StorageMainTotal, 0);
    EXPECT_EQ(p.StorageExtendedTotal, 0) << "a desktop has no extended storage";
}

// Neither case falls back to the working folder; the size is simply 0.
TEST(DeviceProfile, NoFolderOrAMissingOneGivesNoStorage) {
    EXPECT_EQ(DeviceProfile::Read({}).StorageMainTotal, 0);
    EXPECT_EQ(DeviceProfile::Read("/no/such/folder/anywhere").StorageMainTotal, 0);
}

// The values differ per machine, so most checks are bounds; the core count has a second source to
// compare with.
TEST(DeviceProfile, ThisMachineHasMemoryStorageAndCores) {
    const DeviceProfile p = DeviceProfile::Read(".");
    EXPECT_GT(p.RamTotal, 0u);
    EXPECT_GT(p.StorageMainTotal, 0);
    EXPECT_GE(p.StorageMainTotal, p.StorageMainFree);
    EXPECT_EQ(p.CpuCores, static_cast<int>(std::thread::hardware_concurrency()));
    EXPECT_FALSE(p.Locale.empty());
    EXPECT_FALSE(p.TimeZoneId.empty());
    EXPECT_GE(p.BatteryLevel, 0.0f);
    EXPECT_LE(p.BatteryLevel, 1.0f);
}

}  // namespace
}  // namespace engine
