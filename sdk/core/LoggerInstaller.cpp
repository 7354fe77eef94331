/*
 * Binds the logging settings and logger it was given as ready-made instances, so the locator
 * creates neither.
 */
#include "sdk/core/LoggerInstaller.h"

#include "sdk/core/IServiceLocator.h"
#include "sdk/core/Logger.h"
#include "sdk/core/LoggingSettings.h"

namespace sdk {

void LoggerInstaller::Install() {
    ServiceLocator().Bind<LoggingSettings>().FromInstance(_settings);
    ServiceLocator().Bind<ILogger>().FromInstance(_logger);
}

}  // namespace sdk
