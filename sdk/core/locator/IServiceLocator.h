#pragma once
// The SDK's own service locator (separate from the game's DI container): installers bind services
// by type, and services and the game resolve them by type. Records are keyed by exactly the bound
// type; ResolveAll/ResolveMany also find records whose key type declares (QUORLANE_TYPE) that it
// serves the requested interface. No operation throws for a missing binding: failures are SDK
// log lines. Main thread only.

#include "sdk/core/locator/BindInfo.h"
#include "sdk/core/locator/IServiceInstaller.h"
#include "sdk/core/locator/TypeInfo.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace sdk {

class IServiceLocator : public IBindListener {
public:
    using BindCallback = std::function<void(IBindRecord&)>;

    ~IServiceLocator() override = default;

    // Binding: the record for T, created on first use.
    template <Named T>
    BindInfo<T>& Bind() {
        if (IBindRecord* existing = FindRecord(typeid(T))) return static_cast<BindInfo<T>&>(*existing);
        auto record = std::make_unique<BindInfo<T>>(*this, this);
        auto& ref = *record;
        StoreRecord(std::move(record));
        return ref;
    }
    // True when T had a record. Bind subscribers stay.
    template <Named T>
    bool UnBind() {
        return RemoveRecord(typeid(T));
    }
    template <Named T>
    bool IsBound() const {
        return FindRecord(typeid(T)) != nullptr;
    }

    // Resolution
    // T's record resolved; null, without a log line, when T was never bound.
    template <Named T>
    std::shared_ptr<T> Resolve() {
        IBindRecord* record = FindRecord(typeid(T));
        return record ? static_cast<BindInfo<T>&>(*record).Resolve() : nullptr;
    }
    // Every record serving T, in binding order (a warning when there is none).
    template <Named T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        std::vector<std::shared_ptr<T>> out;
        bool any = false;
        for (IBindRecord* record : RecordsInOrder()) {
            if (!record->Serves(typeid(T))) continue;
            any = true;
            if (auto value = record->template Resolve<T>()) out.push_back(std::move(value));
        }
        if (!any) LogNothingBound(TypeName<T>());
        return out;
    }
    template <Named T>
    std::shared_ptr<T> ResolveInterface() {
        auto all = ResolveAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    // T's own record's set when T is bound; otherwise every record serving T, once each.
    template <Named T>
    std::vector<std::shared_ptr<T>> ResolveMany() {
        if (IBindRecord* record = FindRecord(typeid(T))) return static_cast<BindInfo<T>&>(*record).ResolveMany();
        std::vector<std::shared_ptr<T>> unique;
        for (auto& value : ResolveAll<T>())
            if (std::find(unique.begin(), unique.end(), value) == unique.end()) unique.push_back(std::move(value));
        return unique;
    }

    // Installers
    virtual void AddInstaller(std::shared_ptr<IServiceInstaller> installer) = 0;
    // Removes the installer whose concrete type is T.
    template <typename T>
    bool RemoveInstaller() {
        return RemoveInstallerOfType(typeid(T));
    }

    // Called once, at the next strategy definition of T's record after the subscription. One
    // subscriber per type: a second replaces the first (logged).
    template <Named T>
    void SubscribeToBind(std::function<void(BindInfo<T>&)> callback) {
        if (!callback) {
            AddBindSubscriber(typeid(T), TypeName<T>(), nullptr);
            return;
        }
        AddBindSubscriber(typeid(T), TypeName<T>(),
                          [cb = std::move(callback)](IBindRecord& record) { cb(static_cast<BindInfo<T>&>(record)); });
    }

protected:
    virtual IBindRecord* FindRecord(std::type_index key) const = 0;
    virtual void StoreRecord(std::unique_ptr<IBindRecord> record) = 0;
    virtual bool RemoveRecord(std::type_index key) = 0;
    virtual std::vector<IBindRecord*> RecordsInOrder() const = 0;
    virtual bool RemoveInstallerOfType(std::type_index type) = 0;
    virtual void AddBindSubscriber(std::type_index key, std::string_view name, BindCallback callback) = 0;
    virtual void LogNothingBound(std::string_view name) const = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IServiceLocator);
