#pragma once
// How a locator record produces its value: one instance, a getter, a lazily made singleton, a new
// object per call, or a set of instances (the only kind that answers ResolveMany).

#include "sdk/core/locator/IResolvable.h"
#include "sdk/core/locator/TypeInfo.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sdk {

class IServiceLocator;

namespace detail {
// Logs through the SDK logger; defined in BindInfo.cpp so this header stays light.
void LogResolveManyUnsupported(std::string_view bound, std::string_view strategy);
void LogResolveSingleUnsupported(std::string_view bound, std::string_view strategy);
}  // namespace detail

enum class ResolveStrategyKind { Instance, Method, Singleton, Transient, MultipleInstances };

template <typename T>
class IResolveStrategy {
public:
    virtual ~IResolveStrategy() = default;
    virtual ResolveStrategyKind Kind() const = 0;
    virtual std::string_view Name() const = 0;
    virtual std::shared_ptr<T> Resolve() = 0;
    // Only the multiple-instances strategy has a set; the others log and give an empty one.
    virtual std::vector<std::shared_ptr<T>> ResolveMany() {
        detail::LogResolveManyUnsupported(TypeName<T>(), Name());
        return {};
    }
};

template <typename T>
class InstanceResolveStrategy final : public IResolveStrategy<T> {
public:
    explicit InstanceResolveStrategy(std::shared_ptr<T> instance) : _instance(std::move(instance)) {}
    ResolveStrategyKind Kind() const override { return ResolveStrategyKind::Instance; }
    std::string_view Name() const override { return "InstanceResolveStrategy"; }
    std::shared_ptr<T> Resolve() override { return _instance; }

private:
    std::shared_ptr<T> _instance;
};

template <typename T>
class MethodResolveStrategy final : public IResolveStrategy<T> {
public:
    explicit MethodResolveStrategy(std::function<std::shared_ptr<T>()> getter) : _getter(std::move(getter)) {}
    ResolveStrategyKind Kind() const override { return ResolveStrategyKind::Method; }
    std::string_view Name() const override { return "MethodResolveStrategy"; }
    std::shared_ptr<T> Resolve() override { return _getter ? _getter() : nullptr; }

private:
    std::function<std::shared_ptr<T>()> _getter;
};

template <typename T, typename TBound>
std::shared_ptr<T> MakeResolved(IServiceLocator& locator) {
    auto created = std::make_shared<TBound>();
    if constexpr (std::is_base_of_v<IResolvable, TBound>) created->ResolveDependencies(locator);
    return created;
}

template <typename T, typename TBound>
class SingletonResolveStrategy final : public IResolveStrategy<T> {
public:
    explicit SingletonResolveStrategy(IServiceLocator& locator) : _locator(locator) {}
    ResolveStrategyKind Kind() const override { return ResolveStrategyKind::Singleton; }
    std::string_view Name() const override { return "SingletonResolveStrategy"; }
    std::shared_ptr<T> Resolve() override {
        if (!_created) {
            // Set first: a service that resolves itself while resolving its dependencies must
            // not be built twice.
            _created = true;
            _instance = MakeResolved<T, TBound>(_locator);
        }
        return _instance;
    }

private:
    IServiceLocator& _locator;
    std::shared_ptr<T> _instance;
    bool _created = false;
};

template <typename T, typename TBound>
class TransientResolveStrategy final : public IResolveStrategy<T> {
public:
    explicit TransientResolveStrategy(IServiceLocator& locator) : _locator(locator) {}
    ResolveStrategyKind Kind() const override { return ResolveStrategyKind::Transient; }
    std::string_view Name() const override { return "TransientResolveStrategy"; }
    std::shared_ptr<T> Resolve() override { return MakeResolved<T, TBound>(_locator); }

private:
    IServiceLocator& _locator;
};

template <typename T>
class MultipleInstancesResolveStrategy final : public IResolveStrategy<T> {
public:
    ResolveStrategyKind Kind() const override { return ResolveStrategyKind::MultipleInstances; }
    std::string_view Name() const override { return "MultipleInstancesResolveStrategy"; }
    std::shared_ptr<T> Resolve() override {
        detail::LogResolveSingleUnsupported(TypeName<T>(), Name());
        return nullptr;
    }
    std::vector<std::shared_ptr<T>> ResolveMany() override { return _instances; }

    // A set: the same instance twice is held once; insertion order is kept.
    void Add(std::shared_ptr<T> instance) {
        if (!instance || std::find(_instances.begin(), _instances.end(), instance) != _instances.end()) return;
        _instances.push_back(std::move(instance));
    }

private:
    std::vector<std::shared_ptr<T>> _instances;
};

}  // namespace sdk
