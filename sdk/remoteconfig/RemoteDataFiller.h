#pragma once
// Installs the records named by "RemoteDataTypes" and fills their fields: from the defaults at
// installation (a key the defaults lack leaves the constructor's value), and through the facade's
// getters at each refill. A field that fails is logged and keeps its value; the others still fill.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk {

class ILogger;
class IServiceLocator;

// A name in "RemoteDataTypes" that cannot be installed stops the module's installation.
class RemoteDataInstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RemoteDataFiller final : public IRemoteDataFiller {
public:
    RemoteDataFiller(IServiceLocator& locator, ILogger& logger) : _locator(locator), _logger(logger) {}

    // Binds one record of each named type and fills it from the defaults; the records in order.
    static std::vector<std::shared_ptr<IRemoteConfigData>> InstallRecords(
        const std::vector<std::string>& typeNames, IServiceLocator& locator, ILogger& logger,
        const std::map<std::string, ConfigValue>& defaults);
    static void FillFromDefaults(IRemoteConfigData& record, const std::map<std::string, ConfigValue>& defaults,
                                 ILogger& logger);

    bool IsPermanent(const IRemoteConfigData& record) const override { return record.IsPermanent(); }
    void Refill(IRemoteConfigData& record, IRemoteConfig& values) override;
    void ApplySettings() override;

private:
    IServiceLocator& _locator;
    ILogger& _logger;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::RemoteDataFiller, sdk::IRemoteDataFiller);
