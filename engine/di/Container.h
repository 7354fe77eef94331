#pragma once
// A context's bindings and the instances made from them. Look-ups go to this container first, then
// up the parent chain. Installers fill it (Bind...), the owning Context drives its lifecycle:
// build-time resolution, hierarchy injection, the roles (initialize, ticks, dispose) and disposal.
//
// Installer lines read:
//   c.Bind<IFoo, IBar>().To<Foo>().AsSingle();          // by interfaces
//   c.BindInterfacesAndSelfTo<Features>().AsSingle();   // Features::Interfaces, and Features itself
//   c.Bind<ITimer>().To<Timer>().AsTransient();
//   c.BindInstance(config);                             // a value, under its own class
//   c.Bind<Environment>().WithId("Platform").FromComponentInHierarchy();
//   c.Bind<INetButton>().FromComponentsInHierarchy();
//   c.Bind<GameProfile>().FromGetter<IGameProfileManager>([](IGameProfileManager& m) { return m.Profile(); });
//   c.BindMemoryPool<Hay::Pool>(settings);  c.BindFactory<EmployeeFacade::Factory>(settings);

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Binding.h"
#include "engine/di/BindingInfo.h"
#include "engine/di/ConcreteBinder.h"
#include "engine/di/DiError.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/di/Resolver.h"
#include "engine/di/ScopeBinder.h"
#include "engine/di/TypeName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace engine {
class Application;
}

namespace engine::di {

class Container final : public Resolver {
public:
    explicit Container(std::string contextName, Container* parent = nullptr);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // --- The context
    const std::string& ContextName() const { return _name; }
    Container* Parent() const { return _parent; }
    // Where hierarchy look-ups search and new objects go: the object and its children when `root` is
    // given (an object context), else the whole scene.
    void SetHierarchy(Scene* scene, GameObject* root);
    Scene* GetScene() const { return _scene; }
    GameObject* ContextObject() const { return _root; }
    void SetApplication(Application* app) { _app = app; }
    Application* GetApplication() const;

    // --- Binding (installers)
    template <typename First, typename... More>
    ConcreteBinder<First, First, More...> Bind() {
        return ConcreteBinder<First, First, More...>(AddBinding());
    }
    // Through each interface of C::Interfaces, not through C.
    template <typename C>
    requires HasInterfaces<C>
    auto BindInterfacesTo() { return BindList<C>(static_cast<typename C::Interfaces*>(nullptr)); }
    // Through each interface of C::Interfaces and through C.
    template <typename C>
    requires HasInterfaces<C>
    auto BindInterfacesAndSelfTo() { return BindListAndSelf<C>(static_cast<typename C::Interfaces*>(nullptr)); }
    // A value under its own class (copied into the container, or shared).
    template <typename T>
    ScopeBinder BindInstance(std::shared_ptr<T> value) {
        return Bind<T>().FromInstance(std::move(value));
    }
    template <typename T>
    requires(!std::is_pointer_v<std::decay_t<T>>) ScopeBinder BindInstance(T&& value) {
        return Bind<std::decay_t<T>>().FromInstance(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }
    // Pools and factories are made while the context is built, from P(Container&, settings).
    template <typename P, typename S>
    ScopeBinder BindMemoryPool(S settings) {
        ScopeBinder scope =
            Bind<P>().FromMethod([settings](Container& c) { return std::make_shared<P>(c, settings); }).AsEagerSingle();
        _bindings.back()->product = Binding::Product::Pool;
        return scope;
    }
    template <typename F, typename S>
    ScopeBinder BindFactory(S settings) {
        ScopeBinder scope =
            Bind<F>().FromMethod([settings](Container& c) { return std::make_shared<F>(c, settings); }).AsEagerSingle();
        _bindings.back()->product = Binding::Product::Factory;
        return scope;
    }

    // Queued injection: the object's Inject runs with this container when the context injects its
    // hierarchy, each time the context is built (a long-lived service meeting a new scene).
    void QueueForInject(std::shared_ptr<IInjectable> target);
    template <typename T>
    void QueueForInject(const std::shared_ptr<T>& target) {
        auto injectable = std::dynamic_pointer_cast<IInjectable>(target);
        if (!injectable) throw DiError("QueueForInject: " + TypeName<T>() + " is not IInjectable");
        QueueForInject(std::move(injectable));
    }

    // --- Making things with this container
    // A new T built from this container, not bound.
    template <typename T>
    std::shared_ptr<T> Instantiate() {
        return detail::Construct<T>(*this);
    }
    // Builds a prefab in this context's scene (under `parent` if given) and injects it.
    GameObject& InstantiatePrefab(const PrefabBuilder& builder, Transform* parent = nullptr);
    // The builder of a registered prefab (the Application's registry); throws DiError without one.
    PrefabBuilder PrefabFor(const std::string& name) const;
    // The root object of this name in the context's scene (under the context object for an object
    // context), made when missing; null for an empty name. Pools and factories park objects there.
    GameObject* GroupObject(const std::string& name);
    // Inject on every component of the object and its children (inactive ones too); an object
    // with its own ObjectContext gets that context built as a child of this one instead.
    void InjectGameObject(GameObject& object);
    template <typename C>
    C& NewComponentOnNewGameObject() {
        GameObject& object = NewGameObject(TypeName<C>());
        C& component = object.AddComponent<C>();
        InjectGameObject(object);
        return component;
    }
    // Every C in the context's hierarchy, depth-first, inactive objects included, none being destroyed.
    template <typename C>
    std::vector<C*> FindAllInHierarchy() const {
        std::vector<C*> found;
        for (GameObject* top : HierarchyRoots())
            for (C* c : top->GetComponentsInChildren<C>(true)) {
                // One being destroyed is as good as gone.
                auto* component = dynamic_cast<Component*>(c);
                if (component && (component->IsPendingDestroy() || component->GetGameObject().IsPendingDestroy()))
                    continue;
                found.push_back(c);
            }
        return found;
    }

    // --- Lifecycle (driven by the Context)
    // Checks every binding has a source and scope, then, in binding order, finds the hierarchy
    // components and makes the eager singles (pools, factories).
    void ResolveBuildTime();
    // Injects the hierarchy (scene or object) and the queued objects.
    void InjectHierarchy();
    // Makes every role-taking binding (not transient ones), then runs Initialize in binding order.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    // Runs what waited for Initialize; the Context calls it once its own tick hooks are attached.
    void FlushAfterInitialize();
    // Runs `action` once this container has initialized (now, if it already has).
    void RunAfterInitialize(std::function<void()> action);
    void Tick();
    void FixedTick();
    void LateTick();
    // Dispose role in reverse binding order, then every instance is let go (reverse order too).
    void Dispose();
    bool IsDisposed() const { return _disposed; }

    std::size_t BindingCount() const { return _bindings.size(); }
    // This container's own bindings in binding order (those it hands to every sub-container too).
    std::vector<BindingInfo> Listing() const;
    // Resolves the binding at `index` of Listing() as a look-up would (a transient one makes new
    // instances) and gives its instances; DiError when it cannot be made.
    std::vector<std::shared_ptr<const void>> ResolveListed(std::size_t index);

    // The installer whose bindings are being added now; the Context sets it around each installer,
    // and an installer that installs another's bindings names it with an InstallerScope.
    void SetInstaller(std::string name) { _installer = std::move(name); }
    // Wall-clock seconds the owning Context's Build took (object contexts built inside included).
    double BuildSeconds() const { return _buildSeconds; }
    void SetBuildSeconds(double seconds) { _buildSeconds = seconds; }
    const std::string& CurrentInstaller() const { return _installer; }

protected:
    std::shared_ptr<void> ResolveRaw(std::type_index type, std::string_view name, std::string_view id,
                                     bool optional) override;
    std::vector<std::shared_ptr<void>> ResolveAllRaw(std::type_index type, std::string_view name,
                                                     std::string_view id) override;

private:
    template <typename R>
    struct RoleEntry {
        R* target;
        Ref<Component> owner;  // set for components: skipped once destroyed
    };

    template <typename C, typename... Is>
    ConcreteBinder<C, Is...> BindList(Interfaces<Is...>*) {
        Binding& binding = AddBinding();
        binding.contractsForm = Binding::Contracts::Interfaces;
        return ConcreteBinder<C, Is...>(binding);
    }
    template <typename C, typename... Is>
    ConcreteBinder<C, Is..., C> BindListAndSelf(Interfaces<Is...>*) {
        Binding& binding = AddBinding();
        binding.contractsForm = Binding::Contracts::InterfacesAndClass;
        return ConcreteBinder<C, Is..., C>(binding);
    }

    Binding& AddBinding();
    std::vector<GameObject*> HierarchyRoots() const;
    GameObject& NewGameObject(const std::string& name);
    // The binding's instances (made now if needed; a transient one gets a new instance each call).
    std::vector<std::shared_ptr<void>> Instances(Binding& binding);
    void Make(Binding& binding, std::vector<std::shared_ptr<void>>& out, std::vector<Ref<Component>>& owners);
    void InjectObject(GameObject& object, bool isContextRoot);
    void InjectOnce(Component& component);
    template <typename R>
    void CollectRole(R* (*cast)(void*), const Binding& binding, std::vector<RoleEntry<R>>& out);
    std::string Where() const;
    void CheckAlive() const;

    std::string _name;
    Container* _parent;
    std::vector<Container*> _children;
    Scene* _scene = nullptr;
    GameObject* _root = nullptr;
    Application* _app = nullptr;
    std::string _installer;
    double _buildSeconds = 0.0;
    std::vector<std::unique_ptr<Binding>> _bindings;
    std::vector<std::shared_ptr<IInjectable>> _injectQueue;
    std::vector<std::function<void()>> _afterInitialize;
    std::vector<RoleEntry<ITickable>> _tickables;
    std::vector<RoleEntry<IFixedTickable>> _fixedTickables;
    std::vector<RoleEntry<ILateTickable>> _lateTickables;
    std::unordered_set<uint64_t> _injected;  // generations: an address may be reused, a generation is not
    bool _initialized = false;
    bool _disposed = false;
};

// Names the installer of the bindings added while it lives, then restores the previous name:
//   engine::di::InstallerScope scope(c, "HudInstaller");
class InstallerScope {
public:
    InstallerScope(Container& container, std::string name)
        : _container(container), _previous(container.CurrentInstaller()) {
        _container.SetInstaller(std::move(name));
    }
    ~InstallerScope() { _container.SetInstaller(std::move(_previous)); }
    InstallerScope(const InstallerScope&) = delete;
    InstallerScope& operator=(const InstallerScope&) = delete;

private:
    Container& _container;
    std::string _previous;
};

}  // namespace engine::di
