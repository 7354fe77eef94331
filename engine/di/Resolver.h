#pragma once
// What a service's constructor (or a component's Inject) sees of its container: look-ups by type,
// optionally by identifier, through the context's own bindings and then its parents'.
// Components found in a hierarchy come back as non-owning pointers: their GameObject owns them,
// and they stay valid while their context lives (hold a Ref<T> to keep one beyond that).

#include "engine/di/TypeName.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine::di {

class Resolver {
public:
    virtual ~Resolver() = default;

    // Exactly one match, else DiError (nothing bound, or several bindings in the nearest context).
    template <typename T>
    std::shared_ptr<T> Resolve() {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), TypeName<T>(), {}, false));
    }
    // Null when nothing is bound; still an error when several are.
    template <typename T>
    std::shared_ptr<T> TryResolve() {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), TypeName<T>(), {}, true));
    }
    template <typename T>
    std::shared_ptr<T> ResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), TypeName<T>(), id, false));
    }
    template <typename T>
    std::shared_ptr<T> TryResolveId(std::string_view id) {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), TypeName<T>(), id, true));
    }
    // Every match of this context, then of each parent, each in binding order.
    template <typename T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& raw : ResolveAllRaw(typeid(T), TypeName<T>(), {})) out.push_back(std::static_pointer_cast<T>(raw));
        return out;
    }

protected:
    // The returned pointer addresses the requested type (already cast from the concrete one).
    virtual std::shared_ptr<void> ResolveRaw(std::type_index type, std::string_view name, std::string_view id,
                                             bool optional) = 0;
    virtual std::vector<std::shared_ptr<void>> ResolveAllRaw(std::type_index type, std::string_view name,
                                                             std::string_view id) = 0;
};

}  // namespace engine::di
