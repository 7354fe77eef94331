#pragma once
// Binds the logging settings and the SDK logger; Instant, so it installs while being added.

#include "sdk/core/locator/AbstractServiceInstaller.h"

#include <memory>

namespace sdk {

class ILogger;
class LoggingSettings;

class LoggerInstaller final : public AbstractServiceInstaller {
public:
    LoggerInstaller(std::shared_ptr<LoggingSettings> settings, std::shared_ptr<ILogger> logger)
        : _settings(std::move(settings)), _logger(std::move(logger)) {}

    InstallerPriority Priority() const override { return InstallerPriority::Instant; }
    std::string_view InstallerName() const override { return "LoggerInstaller"; }

protected:
    using AbstractServiceInstaller::Install;
    void Install() override;

private:
    std::shared_ptr<LoggingSettings> _settings;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace sdk
