#pragma once
// What the SDK needs from the engine and platform, handed in by the game's start-up (or a test)
// before the SDK is first used. Anything left empty gets a stand-in, noted per field.

#include "sdk/core/screen/ScreenState.h"

#include <functional>
#include <string>

namespace engine {
class Application;
class AppEvents;
class IPrefs;
class Network;
}  // namespace engine

namespace sdk {

struct QuorlaneEnvironment {
    engine::Application* Application = nullptr;  // null: engine::Application::Current()
    engine::IPrefs* Prefs = nullptr;             // null: an in-memory store (nothing survives the run)
    engine::AppEvents* AppEvents = nullptr;      // null: always focused, never paused
    engine::Network* Network = nullptr;          // null: the engine's stand-in (MOWLAND_OFFLINE=1: none)
    std::function<ScreenState()> Screen;         // null: a fixed 1080x1920 portrait screen
    std::string LaunchUrl;                       // the link the application was opened with, if any
};

}  // namespace sdk
