#pragma once
// The fluent middle of a binding statement: `c.Bind<IFoo, IBar>().To<Foo>().AsSingle();`.
// The contracts are fixed by Bind; To picks the concrete class (default: the first contract); the
// From... calls pick where instances come from (default: constructed with a Resolver& or with no
// arguments). Listing a role interface (IInitializable, ITickable, IFixedTickable, ILateTickable,
// rx::IDisposable) among the contracts enrols the instances in that role.

#include "engine/di/Binding.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/ScopeBinder.h"
#include "engine/di/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::di {

namespace detail {

template <typename C, typename I>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& concrete) {
    std::shared_ptr<I> contract = std::static_pointer_cast<C>(concrete);
    return contract;
}

template <typename C, typename R>
R* AsRole(void* concrete) {
    return static_cast<R*>(static_cast<C*>(concrete));
}

template <typename R, typename... Cs>
constexpr bool Lists = (std::is_same_v<R, Cs> || ...);

// A pointer that does not own: the object belongs to its GameObject.
template <typename C>
std::shared_ptr<void> NonOwning(C* object) {
    return std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(object));
}

template <typename C>
Component* AsComponent(void* object) {
    return dynamic_cast<Component*>(static_cast<C*>(object));
}

template <typename C>
std::shared_ptr<C> Construct(Resolver& resolver) {
    if constexpr (std::is_constructible_v<C, Resolver&>) {
        return std::make_shared<C>(resolver);
    } else {
        static_assert(std::is_default_constructible_v<C>,
                      "a bound class is constructed from a di::Resolver& or with no arguments");
        return std::make_shared<C>();
    }
}

}  // namespace detail

template <typename C, typename... Contracts>
class ConcreteBinder : public ScopeBinder {
public:
    explicit ConcreteBinder(Binding& binding) : ScopeBinder(binding) { Retarget(); }

    // The class whose instances answer the contracts.
    template <typename D>
    ConcreteBinder<D, Contracts...> To() {
        return ConcreteBinder<D, Contracts...>(*_binding);
    }

    ConcreteBinder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }

    // --- Constructed by the container
    ScopeBinder AsSingle() { return Constructed(Binding::Scope::Single); }
    ScopeBinder AsEagerSingle() { return Constructed(Binding::Scope::Eager); }
    ScopeBinder AsTransient() { return Constructed(Binding::Scope::Transient); }

    // --- Other sources
    // A given object (a configuration record, a number); single.
    template <typename D>
    ScopeBinder FromInstance(std::shared_ptr<D> instance) {
        CheckFits();
        static_assert(std::is_base_of_v<C, D> || std::is_same_v<C, D>, "the instance must be of the bound class");
        std::shared_ptr<C> held = std::move(instance);
        if (!held) throw DiError("FromInstance of " + TypeName<C>() + " was given no object");
        _binding->source = Binding::Source::Instance;
        _binding->asComponent = nullptr;
        _binding->make = [held](auto&) { return std::vector<std::shared_ptr<void>>{held}; };
        return SetScope(Binding::Scope::Single);
    }
    // Made by a function of the container; choose the scope after.
    template <typename F>
    ScopeBinder FromMethod(F method) {
        CheckFits();
        _binding->source = Binding::Source::Method;
        _binding->asComponent = nullptr;
        _binding->make = [method](auto& container) {
            std::shared_ptr<C> made = method(container);
            if (!made) throw DiError("The method bound for " + TypeName<C>() + " returned nothing");
            return std::vector<std::shared_ptr<void>>{made};
        };
        return *this;
    }
    // The value of a getter on another bound service S; single unless told otherwise. A getter
    // returning a reference keeps S alive as long as the value is held.
    template <typename S, typename F>
    ScopeBinder FromGetter(F getter) {
        CheckFits();
        _binding->source = Binding::Source::Getter;
        _binding->asComponent = nullptr;
        _binding->make = [getter](auto& container) {
            std::shared_ptr<S> service = container.template Resolve<S>();
            using Result = decltype(getter(*service));
            std::shared_ptr<C> value;
            if constexpr (std::is_lvalue_reference_v<Result>) {
                value = std::shared_ptr<C>(service, &getter(*service));
            } else if constexpr (std::is_convertible_v<Result, std::shared_ptr<C>>) {
                value = getter(*service);
            } else {
                value = std::make_shared<C>(getter(*service));
            }
            if (!value) throw DiError("The getter bound for " + TypeName<C>() + " returned nothing");
            return std::vector<std::shared_ptr<void>>{value};
        };
        return SetScope(Binding::Scope::Single);
    }
    // The first C in the context's object (and children) or scene, inactive objects included.
    // The context fails to build when there is none.
    ScopeBinder FromComponentInHierarchy() {
        CheckFits();
        _binding->source = Binding::Source::Hierarchy;
        _binding->asComponent = &detail::AsComponent<C>;
        _binding->make = [](auto& container) {
            std::vector<std::shared_ptr<void>> found;
            for (C* c : container.template FindAllInHierarchy<C>()) {
                found.push_back(detail::NonOwning(c));
                break;
            }
            return found;
        };
        return SetScope(Binding::Scope::Single);
    }
    // Every C in the context's hierarchy, as a list (ResolveAll).
    ScopeBinder FromComponentsInHierarchy() {
        CheckFits();
        _binding->source = Binding::Source::AllFromHierarchy;
        _binding->asComponent = &detail::AsComponent<C>;
        _binding->make = [](auto& container) {
            std::vector<std::shared_ptr<void>> found;
            for (C* c : container.template FindAllInHierarchy<C>()) found.push_back(detail::NonOwning(c));
            return found;
        };
        return SetScope(Binding::Scope::Single);
    }
    // A new C component on a new object (named after C) in the context's scene; choose the scope after.
    ScopeBinder FromNewComponentOnNewGameObject() {
        CheckFits();
        _binding->source = Binding::Source::NewComponent;
        _binding->asComponent = &detail::AsComponent<C>;
        _binding->make = [](auto& container) {
            C& component = container.template NewComponentOnNewGameObject<C>();
            return std::vector<std::shared_ptr<void>>{detail::NonOwning(&component)};
        };
        return *this;
    }

private:
    ScopeBinder Constructed(Binding::Scope scope) {
        CheckFits();
        static_assert(!std::is_abstract_v<C>, "bind an interface To<a concrete class>() before choosing its scope");
        _binding->source = Binding::Source::Construct;
        _binding->asComponent = nullptr;
        _binding->make = [](auto& container) {
            return std::vector<std::shared_ptr<void>>{detail::Construct<C>(container)};
        };
        return SetScope(scope);
    }

    // The first contract stands in as the class until To names one; it must fit once instances are made.
    static constexpr bool kFits = ((std::is_base_of_v<Contracts, C> || std::is_same_v<Contracts, C>)&&...);

    void Retarget() {
        static_assert(sizeof...(Contracts) > 0, "a binding needs at least one contract");
        _binding->concreteName = TypeName<C>();
        _binding->concreteType = typeid(C);
        _binding->contracts.clear();
        if constexpr (kFits) {
            (_binding->contracts.push_back(
                 Binding::Contract{typeid(Contracts), TypeName<Contracts>(), &detail::CastTo<C, Contracts>}),
             ...);
            _binding->asInitializable = Role<IInitializable>();
            _binding->asTickable = Role<ITickable>();
            _binding->asFixedTickable = Role<IFixedTickable>();
            _binding->asLateTickable = Role<ILateTickable>();
            _binding->asDisposable = Role<rx::IDisposable>();
        } else {
            // Not resolvable until To<...>() picks a class deriving from every contract.
            (_binding->contracts.push_back(Binding::Contract{typeid(Contracts), TypeName<Contracts>(), nullptr}), ...);
        }
    }

    static void CheckFits() { static_assert(kFits, "bind the contracts To<a class deriving from all of them>()"); }

    template <typename R>
    static constexpr auto Role() -> R* (*)(void*) {
        if constexpr (detail::Lists<R, Contracts...>) {
            return &detail::AsRole<C, R>;
        } else {
            return nullptr;
        }
    }
};

}  // namespace engine::di
