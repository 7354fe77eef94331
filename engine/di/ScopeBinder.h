#pragma once
// The last step of a binding statement: its identifier, its scope and what follows each creation.
//   single: one instance per context, made on first request;
//   eager single: one instance per context, made while the context is built;
//   transient: a new instance for every request.

#include "engine/di/Binding.h"
#include "engine/di/DiError.h"
#include "engine/di/TypeName.h"

#include <string>
#include <typeinfo>
#include <utility>

namespace engine::di {

class ScopeBinder {
public:
    explicit ScopeBinder(Binding& binding) : _binding(&binding) {}

    ScopeBinder& WithId(std::string id) {
        _binding->id = std::move(id);
        return *this;
    }
    ScopeBinder& AsSingle() { return SetScope(Binding::Scope::Single); }
    ScopeBinder& AsEagerSingle() { return SetScope(Binding::Scope::Eager); }
    ScopeBinder& AsTransient() { return SetScope(Binding::Scope::Transient); }

    // callback(Resolver&, T&) runs right after each instance is made; T is the bound class.
    template <typename T, typename F>
    ScopeBinder& OnInstantiated(F callback) {
        if (typeid(T) != _binding->concreteType)
            throw DiError("OnInstantiated<" + TypeName<T>() + "> on a binding to " + _binding->concreteName);
        _binding->onInstantiated.push_back(
            [callback](Resolver& resolver, void* instance) { callback(resolver, *static_cast<T*>(instance)); });
        return *this;
    }

    // The binding is answered not by this container but by each container made below it (scene and
    // object contexts), each with its own instance made while that context is built. Used for values
    // that must be read afresh per scene, such as the current profile after a reset.
    ScopeBinder& MoveIntoSubContainers() {
        _binding->moveIntoSubContainers = true;
        return *this;
    }

protected:
    ScopeBinder& SetScope(Binding::Scope scope) {
        _binding->scope = scope;
        return *this;
    }
    Binding* _binding;
};

}  // namespace engine::di
