#pragma once
// The one SDK locator of the process (Quorlane::ServiceLocator()): records in binding order,
// installers in the order added, one bind subscriber per type.

#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/locator/InstallerInfo.h"

#include <map>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sdk {

class ServiceLocator final : public IServiceLocator {
public:
    ServiceLocator() = default;
    ~ServiceLocator() override;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    void AddInstaller(std::shared_ptr<IServiceInstaller> installer) override;
    // Installs every installer not yet installed, by priority (stable). The list is taken once:
    // installers added meanwhile wait for the next pass, unless they are Instant.
    void ProcessInstallers();

    void OnResolveStrategyDefined(IBindRecord& record) override;
    // Drops every record.
    void Dispose();

    std::size_t InstallerCount() const { return _installers.size(); }

protected:
    IBindRecord* FindRecord(std::type_index key) const override;
    void StoreRecord(std::unique_ptr<IBindRecord> record) override;
    bool RemoveRecord(std::type_index key) override;
    std::vector<IBindRecord*> RecordsInOrder() const override;
    bool RemoveInstallerOfType(std::type_index type) override;
    void AddBindSubscriber(std::type_index key, std::string_view name, BindCallback callback) override;
    void LogNothingBound(std::string_view name) const override;

private:
    struct InstallerEntry {
        std::type_index type;
        std::shared_ptr<InstallerInfo> info;
    };

    std::unordered_map<std::type_index, std::unique_ptr<IBindRecord>> _bindings;
    std::vector<std::type_index> _bindingOrder;
    std::vector<InstallerEntry> _installers;
    std::unordered_map<std::type_index, BindCallback> _bindSubscribers;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::ServiceLocator, sdk::IServiceLocator);
