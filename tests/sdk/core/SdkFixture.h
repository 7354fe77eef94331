#pragma once
// A fresh SDK per test on a frame pump: its own Application on a fake clock, an in-memory prefs
// store and an empty settings folder unless the test points the SDK at the shipped assets.

#include "sdk/core/Quorlane.h"
#include "sdk/core/settings/SettingsAssets.h"

#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/platform/Network.h"
#include "tests/support/FramePump.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sdk::testing {

inline std::string ShippedAssetsRoot() {
    if (const char* env = std::getenv("MOWLAND_ASSETS")) return env;
    return (mowland::testing::SourceTree() / "assets").string();
}

class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        Quorlane::ResetForTests();
        _assets = std::filesystem::temp_directory_path() / ("sdk_core_tests_" + std::to_string(::getpid()));
        // A run killed before its tear-down leaves its folder behind for a later process of that id.
        std::error_code ec;
        std::filesystem::remove_all(_assets, ec);
        std::filesystem::create_directories(_assets / "sdk");
        SettingsAssets::SetRoot(_assets.string());
        SettingsAssets::ResetAll();
        ConfigureSdk();
    }

    // A fresh SDK on this fixture's engine parts.
    void ConfigureSdk() {
        Quorlane::ResetForTests();
        QuorlaneEnvironment env;
        env.Application = &pump.App();
        env.Prefs = &prefs;
        env.AppEvents = &appEvents;
        env.Network = &network;
        env.LaunchUrl = launchUrl;
        Quorlane::Configure(env);
    }

    void TearDown() override {
        Quorlane::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(_assets, ec);
        SettingsAssets::SetRoot(ShippedAssetsRoot());
        SettingsAssets::ResetAll();
        engine::Log::SetConsole(true);
    }

    // Writes assets/sdk/<folder>/<name>.json in the test's own settings folder.
    void WriteAsset(const std::string& folder, const std::string& name, const std::string& json) {
        auto dir = folder.empty() ? _assets / "sdk" : _assets / "sdk" / folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (name + ".json")) << json;
        SettingsAssets::ResetAll();
    }

    std::string AssetsRoot() const { return _assets.string(); }

    engine::testing::FramePump pump;
    engine::MemoryPrefs prefs;
    engine::AppEvents appEvents;
    engine::Network network;
    engine::LogCapture log;
    std::string launchUrl;

private:
    std::filesystem::path _assets;
};

// The same, with the Quorlane singleton made, so its locator bindings are in place.
class QuorlaneFixture : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Quorlane::Instance();
    }
};

}  // namespace sdk::testing
