#pragma once
// The watchdog's start-up hook, run before the first scene: reads the settings asset (defaults
// without it; nothing when it disables the watchdog), creates the AnrChecker over its platform
// bridge, starts it and binds it as IAnrChecker in the SDK's locator. A bridge that cannot start
// is logged and the game runs without a watchdog. On the desktop the bridge is AnrCheckerDesktop,
// beaten once a frame by the SDK's application; tests swap the bridge through the factory.

#include "sdk/services/AnrChecker.h"

#include <filesystem>
#include <memory>

namespace sdk {

class AnrCheckerInitializer {
public:
    // `dataFolder` keeps the report of a run that dies; empty keeps none.
    static void Initialize(const std::filesystem::path& dataFolder = {});
    // Stops the watchdog (its thread joined, the kept report removed): the game's clean quit,
    // before the SDK's objects go.
    static void Shutdown();

    // Null: the desktop bridge.
    static void SetPlatformFactory(AnrChecker::PlatformFactory factory);
    // What Initialize uses for the settings: the asset's, or the defaults; LogLevel set.
    static CheckerSettings ResolveSettings(bool& enabled);
    // The desktop bridge over these settings (a negative line count becomes 3).
    static std::shared_ptr<IAnrCheckerPlatform> CreateDesktopPlatform(const CheckerSettings& settings,
                                                                      const std::filesystem::path& dataFolder);
};

}  // namespace sdk
