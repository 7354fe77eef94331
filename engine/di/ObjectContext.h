#pragma once
// The context of one object: its hierarchy is that object and its children. The parent context
// builds it when it injects its own hierarchy (or a pool or factory does when it makes the object);
// it is disposed when its object is destroyed.

#include "engine/core/Component.h"
#include "engine/di/Context.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine::di {

class ObjectContext : public Component {
public:
    ObjectContext() = default;
    ~ObjectContext() override;

    // --- Before Build
    void AddInstaller(std::shared_ptr<Installer> installer) { _installers.push_back(std::move(installer)); }
    template <typename I, typename... A>
    I& AddInstaller(A&&... args) {
        auto installer = std::make_shared<I>(std::forward<A>(args)...);
        I& ref = *installer;
        _installers.push_back(std::move(installer));
        return ref;
    }

    void Build(Container& parent);
    bool IsBuilt() const { return _context != nullptr; }
    // Throws DiError before Build.
    Container& GetContainer() const;

protected:
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<Installer>> _installers;
    std::unique_ptr<Context> _context;
};

}  // namespace engine::di
