#pragma once
// A look-up for optional collaborators that may be bound but not found: a from-hierarchy
// binding whose object a test scene (or a layout that failed) does not hold reads as unbound.

#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"

#include <memory>

namespace engine::di {

template <typename T>
std::shared_ptr<T> TryFound(Resolver& r) {
    try {
        return r.TryResolve<T>();
    } catch (const DiError&) {
        return nullptr;
    }
}

}  // namespace engine::di
