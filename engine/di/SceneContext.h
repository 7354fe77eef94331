#pragma once
// The context of one scene, as a component of an object in that scene: its hierarchy is the whole
// scene, and it is disposed when its object (or the scene) goes. With buildOnAwake, a scene builder
// adds it first and its installers, and the context builds when the loaded scene wakes, so the
// other components are injected before their Start. A build that fails on Awake is logged and
// leaves the context disposed; an explicit Build() throws.

#include "engine/core/Component.h"
#include "engine/di/Context.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine::di {

class SceneContext : public Component {
public:
    explicit SceneContext(Container* parent = nullptr, bool buildOnAwake = false);
    ~SceneContext() override;

    // --- Before Build
    void SetParent(Container* parent);
    void AddInstaller(std::shared_ptr<Installer> installer) { _installers.push_back(std::move(installer)); }
    template <typename I, typename... A>
    I& AddInstaller(A&&... args) {
        auto installer = std::make_shared<I>(std::forward<A>(args)...);
        I& ref = *installer;
        _installers.push_back(std::move(installer));
        return ref;
    }

    // Told the error when a build on Awake fails (the game ends the run with it).
    void SetOnBuildFailed(std::function<void(const std::string&)> handler) { _onBuildFailed = std::move(handler); }

    void Build();
    bool IsBuilt() const { return _context != nullptr; }
    // Throws DiError before Build.
    Container& GetContainer() const;
    Context* GetContext() const { return _context.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Container* _parent;
    bool _buildOnAwake;
    std::vector<std::shared_ptr<Installer>> _installers;
    std::unique_ptr<Context> _context;
    std::function<void(const std::string&)> _onBuildFailed;
};

}  // namespace engine::di
