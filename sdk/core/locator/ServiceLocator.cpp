/*
 * Holds bind records in a map keyed by type, beside a list of the same keys that remembers binding
 * order. The typed templates of IServiceLocator come down to the lookups here. Map and list must
 * change together, since RecordsInOrder looks up each listed key in the map. AddInstaller queues
 * installers and ProcessInstallers runs them, except Instant ones, which run on being added.
 */
#include "sdk/core/locator/ServiceLocator.h"

#include "sdk/core/Quorlane.h"

#include <fmt/format.h>
#include <algorithm>
#include <exception>

namespace sdk {

// Disposes before the members are destroyed, so a service destructor that resolves from here still
// meets a working map.
ServiceLocator::~ServiceLocator() {
    Dispose();
}

void ServiceLocator::AddInstaller(std::shared_ptr<IServiceInstaller> installer) {
    if (!installer) {
        Quorlane::Logger().LogError("Installer cannot be null.");
        return;
    }
    // The dynamic type, so two objects of one installer class count as duplicates; read before the
    // pointer is moved away.
    const std::type_index type = typeid(*installer);
    const bool exists =
        std::any_of(_installers.begin(), _installers.end(), [&](const InstallerEntry& e) { return e.type == type; });
    if (exists) {
        Quorlane::Logger().LogWarning(fmt::format("Installer already added: {}", installer->InstallerName()));
        return;
    }
    auto info = std::make_shared<InstallerInfo>(std::move(installer));
    _installers.push_back({type, info});
    if (info->Priority() == InstallerPriority::Instant) info->Install(*this);
}

void ServiceLocator::ProcessInstallers() {
    // Shared copies, so an installer that adds or removes others while it runs does not disturb
    // this loop.
    std::vector<std::shared_ptr<InstallerInfo>> pending;
    for (const auto& entry : _installers)
        if (!entry.info->IsInstalled()) pending.push_back(entry.info);
    // Equal priorities keep the order added: Service, Module, Service runs the Module, then the
    // first Service, then the second.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    for (const auto& info : pending) {
        if (info->IsInstalled()) continue;
        Quorlane::Logger().LogInfo([&] { return fmt::format("Install {}", info->Installer().InstallerName()); });
        try {
            // An installer that throws stays marked as installed, so a later pass does not retry
            // it.
            info->Install(*this);
        } catch (const std::exception& e) {
            // The SDK does not throw to the game: one broken installer must not stop the others.
            Quorlane::Logger().LogError(
                fmt::format("Install {} failed: {}", info->Installer().InstallerName(), e.what()));
        }
    }
}

void ServiceLocator::OnResolveStrategyDefined(IBindRecord& record) {
    auto it = _bindSubscribers.find(record.KeyType());
    if (it == _bindSubscribers.end()) return;
    BindCallback callback = std::move(it->second);
    // Erased before the call, so the callback runs once and may subscribe again for the same type.
    _bindSubscribers.erase(it);
    callback(record);
}

void ServiceLocator::Dispose() {
    // Records may hold services whose destructors resolve from here; move them out first.
    auto bindings = std::move(_bindings);
    _bindings.clear();
    _bindingOrder.clear();
    bindings.clear();
}

IBindRecord* ServiceLocator::FindRecord(std::type_index key) const {
    auto it = _bindings.find(key);
    return it == _bindings.end() ? nullptr : it->second.get();
}

void ServiceLocator::StoreRecord(std::unique_ptr<IBindRecord> record) {
    const std::type_index key = record->KeyType();
    // Expects a key that has no record, which Bind checks first; a repeat would list the key
    // twice.
    _bindingOrder.push_back(key);
    _bindings[key] = std::move(record);
}

bool ServiceLocator::RemoveRecord(std::type_index key) {
    auto it = _bindings.find(key);
    if (it == _bindings.end()) return false;
    // Held until return, so the service's destructor runs with map and order list already updated.
    auto record = std::move(it->second);
    _bindings.erase(it);
    _bindingOrder.erase(std::remove(_bindingOrder.begin(), _bindingOrder.end(), key), _bindingOrder.end());
    return true;
}

std::vector<IBindRecord*> ServiceLocator::RecordsInOrder() const {
    std::vector<IBindRecord*> out;
    out.reserve(_bindingOrder.size());
    for (const auto& key : _bindingOrder) out.push_back(_bindings.at(key).get());
    return out;
}

bool ServiceLocator::RemoveInstallerOfType(std::type_index type) {
    auto it =
        std::find_if(_installers.begin(), _installers.end(), [&](const InstallerEntry& e) { return e.type == type; });
    if (it == _installers.end()) return false;
    _installers.erase(it);
    return true;
}

void ServiceLocator::AddBindSubscriber(std::type_index key, std::string_view name, BindCallback callback) {
    // A null callback leaves an earlier subscriber in place.
    if (!callback) {
        Quorlane::Logger().LogWarning("Callback cannot be null.");
        return;
    }
    if (_bindSubscribers.count(key) > 0)
        Quorlane::Logger().LogError(fmt::format("Subscriber for type bind already added - overriding: {}", name));
    _bindSubscribers[key] = std::move(callback);
}

void ServiceLocator::LogNothingBound(std::string_view name) const {
    Quorlane::Logger().LogWarning(fmt::format("[ServiceLocator] No objects were bound to {} yet", name));
}

}  // namespace sdk
