/*
 * Registers the settings and logger received at construction with the service locator, each under
 * the type named in its Bind call.
 */
#include "sdk/core/logging/LoggerInstaller.h"

#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/Logger.h"
#include "sdk/core/logging/LoggingSettings.h"

namespace sdk {

void LoggerInstaller::Install() {
    ServiceLocator().Bind<LoggingSettings>().FromInstance(_settings);
    ServiceLocator().Bind<ILogger>().FromInstance(_logger);
}

}  // namespace sdk
