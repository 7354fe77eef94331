// The desktop device profile's readers of the system texts, and a read of this machine.

#include "engine/platform/DeviceProfile.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

TEST(DeviceProfile, CpuInfoGivesNameVendorCoresAndSpeed) {
    DeviceProfile p;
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
    EXPECT_TRUE(p.CpuNameSource.empty());
    EXPECT_EQ(p.CpuCores, 1);
}

TEST(DeviceProfile, MemInfoIsReadInBytes) {
    DeviceProfile p;
    DeviceProfile::ParseMemInfo("MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n", p);
    EXPECT_EQ(p.RamTotal, 16000000ull * 1024);
    EXPECT_EQ(p.RamFree, 8000000ull * 1024);
}

TEST(DeviceProfile, LocaleNamesAreTagged) {
    EXPECT_EQ(DeviceProfile::LocaleName("de_DE.UTF-8"), "de-DE");
    EXPECT_EQ(DeviceProfile::LocaleName("fr_CA@euro"), "fr-CA");
    EXPECT_EQ(DeviceProfile::LocaleName("C.UTF-8"), "en-US");
    EXPECT_EQ(DeviceProfile::LocaleName(""), "en-US");
}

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
