/*
 * Ties a key type to one replaceable strategy that produces its instances. The binding calls build
 * a strategy and store it through SetStrategy, which tells the listener; Resolve and ResolveMany
 * then delegate to it. For callers that know only a runtime type, Serves and ResolveAs search a
 * per-type table of casts covering T and the interfaces it serves.
 */
#pragma once
// One locator record: the resolve strategy of key type T. Binding calls chain on it:
//   locator.Bind<ILogger>().FromInstance(logger);
//   locator.Bind<IModulesInitializer>().AsSingleton<ModulesInitializer>(true);
// The last definition wins, except that a second singleton is refused.

#include "sdk/core/locator/IBindRecord.h"
#include "sdk/core/locator/ResolveStrategy.h"
#include "sdk/core/locator/TypeInfo.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace sdk {

// Records hold only a reference to the locator, so a declaration is enough here.
class IServiceLocator;

namespace detail {
void LogSingletonAlreadyRegistered(std::string_view type);
void LogNoResolveStrategy(std::string_view type);

// Pairs a runtime type with the function that turns a T pointer into an untyped pointer to exactly
// that type.
template <typename T>
struct Caster {
    std::type_index type;
    std::shared_ptr<void> (*cast)(const std::shared_ptr<T>&);
};

template <typename T, typename List>
struct CasterTable;
template <typename T, typename... I>
struct CasterTable<T, Interfaces<I...>> {
    static const std::array<Caster<T>, 1 + sizeof...(I)>& Get() {
        // Built once per T on first use: T itself comes first, then one entry for each listed
        // interface.
        static const std::array<Caster<T>, 1 + sizeof...(I)> table{
            Caster<T>{typeid(T), [](const std::shared_ptr<T>& p) { return std::shared_ptr<void>(p); }},
            Caster<T>{typeid(I), [](const std::shared_ptr<T>& p) {
                          return std::shared_ptr<void>(std::static_pointer_cast<I>(p));
                      }}...};
        return table;
    }
};
}  // namespace detail

template <Named T>
class BindInfo final : public IBindRecord {
public:
    // The listener may be null; it and the locator are not owned and must outlive the record.
    BindInfo(IServiceLocator& locator, IBindListener* listener) : _locator(locator), _listener(listener) {}

    // Forms
    // A lazily made (or, with lazyInitiate false, made now) single TBound. A second singleton on
    // the same record logs "Singleton already registered for " and keeps the first.
    template <typename TBound>
    BindInfo& AsSingleton(bool lazyInitiate = true) {
        static_assert(std::is_base_of_v<T, TBound> || std::is_same_v<T, TBound>, "TBound must be a T");
        // Only an existing singleton blocks the call; any other strategy is replaced.
        if (_strategy && _strategy->Kind() == ResolveStrategyKind::Singleton) {
            detail::LogSingletonAlreadyRegistered(TypeName<T>());
            return *this;
        }
        auto strategy = std::make_unique<SingletonResolveStrategy<T, TBound>>(_locator);
        // Resolved before it is stored, so an eager instance is requested before the listener
        // hears of the binding, and an exception here leaves the earlier strategy in place.
        if (!lazyInitiate) strategy->Resolve();
        SetStrategy(std::move(strategy));
        return *this;
    }
    template <typename TBound>
    BindInfo& AsTransient() {
        static_assert(std::is_base_of_v<T, TBound> || std::is_same_v<T, TBound>, "TBound must be a T");
        SetStrategy(std::make_unique<TransientResolveStrategy<T, TBound>>(_locator));
        return *this;
    }
    BindInfo& FromMethod(std::function<std::shared_ptr<T>()> getter) {
        SetStrategy(std::make_unique<MethodResolveStrategy<T>>(std::move(getter)));
        return *this;
    }
    BindInfo& FromInstance(std::shared_ptr<T> instance) {
        SetStrategy(std::make_unique<InstanceResolveStrategy<T>>(std::move(instance)));
        return *this;
    }
    // An instance known only by another static type: it must really be a T. Anything else is a
    // programming error (std::invalid_argument), never a silent bad cast.
    template <typename U>
    requires(!std::is_convertible_v<U*, T*> &&
             std::is_polymorphic_v<U>) BindInfo& FromInstance(std::shared_ptr<U> instance) {
        // The typed pointer shares ownership with the original. A null instance passes the check
        // below and is bound as null.
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(instance);
        if (instance && !typed) {
            throw std::invalid_argument("Instance bound to " + std::string(TypeName<T>()) + " is not a " +
                                        std::string(TypeName<T>()));
        }
        // The argument is now a T pointer, so this picks the plain overload and does not recurse.
        return FromInstance(std::move(typed));
    }
    BindInfo& AddInstance(std::shared_ptr<T> instance) {
        // The first call replaces a strategy of another kind, dropping what was bound; later calls
        // append. The listener therefore hears of the first addition, not of each one.
        if (!_strategy || _strategy->Kind() != ResolveStrategyKind::MultipleInstances)
            SetStrategy(std::make_unique<MultipleInstancesResolveStrategy<T>>());
        // The static_cast relies on the kind check just above.
        static_cast<MultipleInstancesResolveStrategy<T>&>(*_strategy).Add(std::move(instance));
        return *this;
    }

    // Resolution
    std::shared_ptr<T> Resolve() {
        if (!_strategy) {
            detail::LogNoResolveStrategy(TypeName<T>());
            return nullptr;
        }
        return _strategy->Resolve();
    }
    std::vector<std::shared_ptr<T>> ResolveMany() {
        if (!_strategy) {
            detail::LogNoResolveStrategy(TypeName<T>());
            return {};
        }
        return _strategy->ResolveMany();
    }
    bool HasStrategy() const { return _strategy != nullptr; }
    const IResolveStrategy<T>* Strategy() const { return _strategy.get(); }

    // IBindRecord
    std::type_index KeyType() const override { return typeid(T); }
    std::string_view KeyName() const override { return TypeName<T>(); }
    bool Serves(std::type_index requested) const override {
        for (const auto& caster : Table())
            if (caster.type == requested) return true;
        return false;
    }
    // The result must be cast back to the requested type and no other. An unserved type gives null
    // without resolving, so no instance is made and nothing is logged here.
    std::shared_ptr<void> ResolveAs(std::type_index requested) override {
        for (const auto& caster : Table()) {
            if (caster.type != requested) continue;
            auto value = Resolve();
            // The cast is chosen by the requested type, while the instance comes from the same
            // Resolve as typed calls, so both follow one strategy.
            return value ? caster.cast(value) : nullptr;
        }
        return nullptr;
    }

private:
    static const auto& Table() { return detail::CasterTable<T, typename TypeInfo<T>::Serves>::Get(); }

    // Every binding form ends here. The strategy is stored before the listener is called, so the
    // listener sees the record with its new strategy; the old one is destroyed by the assignment.
    void SetStrategy(std::unique_ptr<IResolveStrategy<T>> strategy) {
        _strategy = std::move(strategy);
        if (_listener) _listener->OnResolveStrategyDefined(*this);
    }

    IServiceLocator& _locator;
    IBindListener* _listener;
    // Null until the first binding call, which is what HasStrategy reports.
    std::unique_ptr<IResolveStrategy<T>> _strategy;
};

}  // namespace sdk
