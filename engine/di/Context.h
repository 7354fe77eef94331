#pragma once
// A container with its installers and its place in the frame. Build runs, in order: the installers,
// the build-time resolution (hierarchy look-ups, eager singles, pools, factories), the hierarchy
// injection (and queued objects), then Initialize. Ticks run from frame stages 2 (fixed), 3 and 6
// while it lives; Dispose (or destruction) runs the dispose role in reverse binding order.
// A context built while its parent is still building waits for the parent's Initialize before its own.

#include "engine/core/HookHandle.h"
#include "engine/core/LifetimeToken.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Application;
}

namespace engine::di {

class Context {
public:
    explicit Context(std::string name, Container* parent = nullptr);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // --- Before Build
    void AddInstaller(std::shared_ptr<Installer> installer);
    template <typename I, typename... A>
    I& AddInstaller(A&&... args) {
        auto installer = std::make_shared<I>(std::forward<A>(args)...);
        I& ref = *installer;
        AddInstaller(std::move(installer));
        return ref;
    }
    void SetHierarchy(Scene* scene, GameObject* root) { _container->SetHierarchy(scene, root); }
    void SetApplication(Application* app) { _container->SetApplication(app); }

    // A failure (DiError or an installer's own) is logged, the half-built context disposed, and rethrown.
    void Build();
    void Dispose();

    bool IsBuilt() const { return _built; }
    bool IsStarted() const { return _container->IsInitialized(); }
    bool IsDisposed() const { return _container->IsDisposed(); }
    Container& GetContainer() { return *_container; }
    const std::string& Name() const { return _container->ContextName(); }

private:
    void Start();

    std::unique_ptr<Container> _container;
    std::vector<std::shared_ptr<Installer>> _installers;
    std::vector<HookHandle> _hooks;
    bool _built = false;
    // A start waiting for the parent's Initialize checks it.
    LifetimeToken _lifetime;
};

}  // namespace engine::di
