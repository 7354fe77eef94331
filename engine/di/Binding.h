#pragma once
// One binding statement of an installer as the container keeps it: the contracts it answers, how
// its instances are made or found, its scope, and which container roles its instances take part in.
// Installers never touch this directly; they go through ConcreteBinder.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IFixedTickable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ILateTickable.h"
#include "engine/di/ITickable.h"
#include "engine/rx/IDisposable.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine::di {

class Container;
class Resolver;

struct Binding {
    enum class Scope { Unset, Single, Transient, Eager };
    enum class Source { Construct, Instance, Method, Getter, Hierarchy, AllFromHierarchy, NewComponent };
    // How the contracts were named: listed one by one, or the class's own Interfaces list.
    enum class Contracts { Listed, Interfaces, InterfacesAndClass };
    // What a pool or factory binding makes (its instance is the pool or the factory).
    enum class Product { None, Pool, Factory };

    struct Contract {
        std::type_index type;
        std::string name;
        // From the concrete instance (as void) to this contract's address (as void).
        std::shared_ptr<void> (*cast)(const std::shared_ptr<void>&);
    };

    std::string concreteName;
    std::type_index concreteType = typeid(void);
    std::string id;
    std::vector<Contract> contracts;
    Contracts contractsForm = Contracts::Listed;
    Product product = Product::None;
    // The installer that made this binding, for listings and error messages.
    std::string installer;
    Scope scope = Scope::Unset;
    Source source = Source::Construct;
    // Makes (or finds) the instances, as the concrete type's address.
    std::function<std::vector<std::shared_ptr<void>>(Container&)> make;

    // Roles, set when the contract list names the role interface.
    IInitializable* (*asInitializable)(void*) = nullptr;
    ITickable* (*asTickable)(void*) = nullptr;
    IFixedTickable* (*asFixedTickable)(void*) = nullptr;
    ILateTickable* (*asLateTickable)(void*) = nullptr;
    rx::IDisposable* (*asDisposable)(void*) = nullptr;

    // Run on each new instance right after it is made (OnInstantiated).
    std::vector<std::function<void(Resolver&, void*)>> onInstantiated;
    // Not answered here: every container created below this one gets its own copy.
    bool moveIntoSubContainers = false;

    // Components found in (or added to) a hierarchy: their owner, so a destroyed one is noticed.
    Component* (*asComponent)(void*) = nullptr;

    std::vector<std::shared_ptr<void>> instances;  // single and eager scopes, once made
    std::vector<Ref<Component>> owners;            // parallel to instances; empty for owned ones
    bool made = false;
    bool making = false;

    bool HasRole() const { return asInitializable || asTickable || asFixedTickable || asLateTickable || asDisposable; }
    bool IsList() const { return source == Source::AllFromHierarchy; }
    std::string Describe() const;
};

}  // namespace engine::di
