/*
 * Takes one container through a single build, start and dispose. Build runs the installers,
 * resolves and injects, then calls Start or queues it on a parent that is not yet initialized.
 * Start initializes the container before hooking its ticks into the application's frame, and
 * Dispose drops those hooks before disposing the container.
 */
#include "engine/di/Context.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <chrono>
#include <exception>

namespace engine::di {

Context::Context(std::string name, Container* parent)
    : _container(std::make_unique<Container>(std::move(name), parent)) {}

Context::~Context() {
    Dispose();
}

void Context::AddInstaller(std::shared_ptr<Installer> installer) {
    if (_built) throw DiError("Installers cannot be added to context '" + Name() + "' after it was built");
    if (installer) _installers.push_back(std::move(installer));
}

void Context::Build() {
    if (_built) throw DiError("Context '" + Name() + "' is already built");
    // Set before any work, so a failed build still counts as built and cannot be retried.
    _built = true;
    const auto started = std::chrono::steady_clock::now();
    // The destructor records the elapsed time on every way out, a throw included; a Start left to
    // the parent is not counted.
    struct Timed {
        Container& container;
        std::chrono::steady_clock::time_point started;
        ~Timed() {
            container.SetBuildSeconds(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        }
    } timed{*_container, started};
    try {
        for (auto& installer : _installers) {
            // typeid needs the object itself to give the derived installer's type.
            Installer& current = *installer;
            _container->SetInstaller(TypeNameOf(typeid(current)));
            installer->InstallBindings(*_container);
        }
        _container->SetInstaller({});
        _container->ResolveBuildTime();
        _container->InjectHierarchy();
        Container* parent = _container->Parent();
        if (parent && !parent->IsInitialized()) {
            // The parent may run this after the context is gone, so the token is checked before
            // `this` is touched.
            parent->RunAfterInitialize([this, alive = _lifetime.Watch()] {
                if (alive.IsAlive() && !IsDisposed()) Start();
            });
        } else {
            Start();
        }
    } catch (const std::exception& e) {
        Log::Error("Context '{}' failed to build: {}", Name(), e.what());
        Dispose();
        throw;
    }
}

void Context::Start() {
    _container->Initialize();
    if (Application* app = _container->GetApplication()) {
        // The raw pointer stays valid because Dispose, which the destructor also calls, clears the
        // hooks first.
        Container* c = _container.get();
        _hooks.push_back(app->AddStageHook(FrameStage::FixedSteps, [c] { c->FixedTick(); }));
        _hooks.push_back(app->AddStageHook(FrameStage::Update, [c] { c->Tick(); }));
        _hooks.push_back(app->AddStageHook(FrameStage::LateUpdate, [c] { c->LateTick(); }));
    }
    // Child contexts built during this one's injection start now, after it.
    _container->FlushAfterInitialize();
}

void Context::Dispose() {
    // Unhooked here, not at destruction: a disposed context stays around and must not tick.
    _hooks.clear();
    _container->Dispose();
}

}  // namespace engine::di
