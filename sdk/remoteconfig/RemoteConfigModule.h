#pragma once
// The remote-config module: its load-time hook registers the SDK's records and adds the module
// installer, which binds the defaults, the facade and the records' filler, installs the records
// named by "RemoteDataTypes" and, in the SDK's module order, starts the facade without waiting
// for a fetch.

#include "sdk/core/startup/AbstractModuleInstaller.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {

class RemoteConfigConfiguration {
public:
    static void Configure();
    static void RegisterSdkRecords();
};

class RemoteConfigModuleInitializer final : public AbstractModuleInstaller {
public:
    RemoteConfigModuleInitializer() = default;
    // Tests: these record names instead of the shipped "RemoteDataTypes".
    explicit RemoteConfigModuleInitializer(std::vector<std::string> typeNames) : _typeNames(std::move(typeNames)) {}

    ModuleType Module() const override { return ModuleType::RemoteConfig; }
    std::string_view InstallerName() const override { return "RemoteConfigModuleInitializer"; }
    engine::Routine Initialize() override;

protected:
    void InstallModule() override;

private:
    std::optional<std::vector<std::string>> _typeNames;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::RemoteConfigModuleInitializer, sdk::IModuleInitializer);
