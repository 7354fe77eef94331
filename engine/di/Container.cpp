/*
 * Turns bindings into instances, answers look-ups for them up a chain of parent containers, and
 * runs the roles those instances take. Look-ups and lifecycle steps go through Instances, which
 * keeps what a non-transient binding made, and from there to Make, which runs the binding's
 * function. The expected order is: add bindings, ResolveBuildTime, InjectHierarchy, Initialize,
 * FlushAfterInitialize, ticks, Dispose. Initialize closes the container to new bindings and fills
 * the tick lists; Dispose empties them, and look-ups throw from then on.
 */
#include "engine/di/Container.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/ObjectContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

namespace engine::di {

namespace {

// The bindings being made right now, across containers, for cycle reports.
thread_local std::vector<const Binding*> tMaking;

// Must run before `last` is pushed. With A and B being made and A asked for again, the result is
// "A -> B -> A".
std::string MakingPath(const Binding* last) {
    std::string path;
    for (const Binding* b : tMaking) path += b->concreteName + " -> ";
    return path + last->concreteName;
}

// Marks a binding as being made for the lifetime of the scope. The destructor also runs when
// making throws, so a failed binding can be tried again without a false cycle report.
class MakingScope {
public:
    explicit MakingScope(Binding& binding) : _binding(binding) {
        // Thrown before the flag is set. The destructor of this scope then does not run, and the
        // outer scope that set the flag stays in charge of clearing it.
        if (binding.making) throw DiError("Circular dependency: " + MakingPath(&binding));
        binding.making = true;
        tMaking.push_back(&binding);
    }
    ~MakingScope() {
        _binding.making = false;
        tMaking.pop_back();
    }

private:
    Binding& _binding;
};

}  // namespace

std::string Binding::Describe() const {
    std::string text;
    for (const auto& c : contracts) text += (text.empty() ? "" : ", ") + c.name;
    // The concrete name is left out when it would only repeat the single contract: Foo bound as
    // itself reads "Foo", while IFoo and IBar made by Foo read "IFoo, IBar to Foo".
    if (contracts.size() != 1 || contracts[0].name != concreteName) text += " to " + concreteName;
    if (!id.empty()) text += " with id \"" + id + "\"";
    return text;
}

// Parent and child hold plain pointers to each other and neither owns the other. The copies are
// taken here once, so a binding added to an ancestor later does not reach this container.
Container::Container(std::string contextName, Container* parent) : _name(std::move(contextName)), _parent(parent) {
    if (!_parent) return;
    _parent->_children.push_back(this);
    // Bindings moved into sub-containers: a fresh copy here, made when this context is built.
    std::vector<Container*> ancestors;
    // Collected nearest first and then walked in reverse, so copies from the outermost ancestor
    // come first in binding order and are made first.
    for (Container* c = _parent; c; c = c->_parent) ancestors.push_back(c);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        for (auto& b : (*it)->_bindings) {
            if (!b->moveIntoSubContainers) continue;
            auto copy = std::make_unique<Binding>(*b);
            // With the flag off, the copy answers look-ups here and is not copied again by
            // containers below. Those copy the ancestor's original instead, so each gets one copy
            // of it, not one per level.
            copy->moveIntoSubContainers = false;
            copy->instances.clear();
            copy->owners.clear();
            copy->made = false;
            copy->making = false;
            // A plain single would wait for its first look-up; as an eager one it is made by
            // ResolveBuildTime of this container.
            if (copy->scope == Binding::Scope::Single) copy->scope = Binding::Scope::Eager;
            _bindings.push_back(std::move(copy));
        }
    }
}

Container::~Container() {
    Dispose();
    // A child may outlive this container; with a null parent its look-ups simply end at the child.
    for (Container* child : _children) child->_parent = nullptr;
    if (_parent) std::erase(_parent->_children, this);
}

void Container::SetHierarchy(Scene* scene, GameObject* root) {
    // When a root is given its own scene is used and the `scene` argument is ignored, so the two
    // cannot disagree.
    _scene = root ? &root->GetScene() : scene;
    _root = root;
}

Application* Container::GetApplication() const {
    if (_app) return _app;
    if (_scene) return &_scene->GetApplication();
    return _parent ? _parent->GetApplication() : nullptr;
}

std::string Container::Where() const {
    return "context '" + _name + "'";
}

void Container::CheckAlive() const {
    if (_disposed) throw DiError("The container of " + Where() + " is disposed");
}

// The reference stays valid while more bindings are added, because the vector holds pointers and
// growing it does not move the Binding itself.
Binding& Container::AddBinding() {
    if (_initialized) throw DiError("Bindings cannot be added to " + Where() + " after it started");
    _bindings.push_back(std::make_unique<Binding>());
    _bindings.back()->installer = _installer;
    return *_bindings.back();
}

namespace {

const char* SourceName(const Binding& b) {
    // The product is tested first because pools and factories are bound with FromMethod and only
    // this field tells them apart. BindingInfo::Form compares against these strings, so change
    // both together.
    if (b.product == Binding::Product::Pool) return "pool";
    if (b.product == Binding::Product::Factory) return "factory";
    switch (b.source) {
        case Binding::Source::Construct:
            return "constructed";
        case Binding::Source::Instance:
            return "instance";
        case Binding::Source::Method:
            return "method";
        case Binding::Source::Getter:
            return "getter";
        case Binding::Source::Hierarchy:
            return "from hierarchy";
        case Binding::Source::AllFromHierarchy:
            return "all from hierarchy";
        case Binding::Source::NewComponent:
            return "new component";
    }
    return "";
}

const char* ScopeName(Binding::Scope scope) {
    switch (scope) {
        case Binding::Scope::Single:
            return "single";
        case Binding::Scope::Eager:
            return "eager single";
        case Binding::Scope::Transient:
            return "transient";
        case Binding::Scope::Unset:
            break;
    }
    return "";
}

}  // namespace

// A new component bound by interfaces as a single gives "new component, by interfaces, single".
// Constructed and method sources are not named, so a plain constructed transient gives just
// "transient".
std::string BindingInfo::Form() const {
    if (source == "pool" || source == "factory") return source;
    std::vector<std::string> parts;
    if (source == "getter") {
        parts.push_back("from getter");
    } else if (source != "constructed" && source != "method") {
        parts.push_back(source);
    }
    if (!contractsForm.empty()) parts.push_back(contractsForm);
    // Found or given objects are single by nature; the rest name their lifetime, and a found one
    // says when it is looked up with its context.
    bool found = source == "from hierarchy" || source == "all from hierarchy" || source == "instance";
    if (!scope.empty() && (!found || scope == "eager single")) parts.push_back(scope);
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Makes nothing, it only describes. Entries keep the order of _bindings, which is what lets
// ResolveListed take an index from here.
std::vector<BindingInfo> Container::Listing() const {
    std::vector<BindingInfo> out;
    for (const auto& b : _bindings) {
        BindingInfo info;
        info.concrete = b->concreteName;
        for (const auto& c : b->contracts) info.contracts.push_back(c.name);
        info.id = b->id;
        info.installer = b->installer;
        if (b->contractsForm == Binding::Contracts::Interfaces) info.contractsForm = "by interfaces";
        if (b->contractsForm == Binding::Contracts::InterfacesAndClass) info.contractsForm = "by interfaces and class";
        info.source = SourceName(*b);
        info.scope = ScopeName(b->scope);
        info.everySubContainer = b->moveIntoSubContainers;
        info.made = b->made;
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<std::shared_ptr<const void>> Container::ResolveListed(std::size_t index) {
    CheckAlive();
    if (index >= _bindings.size()) throw DiError(fmt::format("{} has no binding {}", Where(), index));
    Binding& b = *_bindings[index];
    // Such a binding only serves as the pattern for copies in sub-containers and is never made in
    // this one.
    if (b.moveIntoSubContainers) throw DiError(fmt::format("{} is answered below {}", b.Describe(), Where()));
    std::vector<std::shared_ptr<const void>> out;
    for (const auto& instance : Instances(b)) out.push_back(instance);
    return out;
}

void Container::QueueForInject(std::shared_ptr<IInjectable> target) {
    if (!target) throw DiError("QueueForInject was given no object in " + Where());
    // The queue shares ownership, so the target stays alive at least until InjectHierarchy takes
    // the queue or Dispose clears it.
    _injectQueue.push_back(std::move(target));
}

// --- Resolution

void Container::Make(Binding& binding, std::vector<std::shared_ptr<void>>& out, std::vector<Ref<Component>>& owners) {
    if (!binding.make || binding.scope == Binding::Scope::Unset)
        throw DiError(
            fmt::format("Binding {} in {} has no scope: finish it with AsSingle, AsEagerSingle or AsTransient",
                        binding.Describe(), Where()));
    // Covers the make function and the callbacks below. A callback that resolves this same binding
    // therefore gets a circular dependency error, since the instance is not stored yet.
    MakingScope scope(binding);
    out = binding.make(*this);
    for (auto& callback : binding.onInstantiated)
        for (auto& instance : out) callback(*this, instance.get());
    owners.clear();
    // For components, owners[i] belongs to out[i]; for other objects the list stays empty.
    // Instances and the tick and dispose loops rely on this pairing.
    if (binding.asComponent) {
        for (auto& instance : out) owners.emplace_back(binding.asComponent(instance.get()));
    }
    // Only the single look-up must find something; AllFromHierarchy may give an empty list.
    if (binding.source == Binding::Source::Hierarchy && out.empty()) {
        std::string where = _root    ? fmt::format("object '{}'{}", _root->Name(),
                                                _scene ? fmt::format(" of scene '{}'", _scene->Name()) : "")
                            : _scene ? fmt::format("scene '{}'", _scene->Name())
                                     : std::string("no scene");
        std::string by = binding.installer.empty() ? "" : fmt::format(", installer {}", binding.installer);
        throw DiError(fmt::format("No {} found in the hierarchy of {} ({}{}; binding {})", binding.concreteName,
                                  Where(), where, by, binding.Describe()));
    }
}

std::vector<std::shared_ptr<void>> Container::Instances(Binding& binding) {
    if (binding.scope == Binding::Scope::Transient) {
        std::vector<std::shared_ptr<void>> fresh;
        std::vector<Ref<Component>> owners;
        Make(binding, fresh, owners);
        return fresh;
    }
    // Results are built in locals and stored only after Make returns. If it throws, the binding
    // stays unmade and the next look-up tries again.
    if (!binding.made) {
        std::vector<std::shared_ptr<void>> made;
        std::vector<Ref<Component>> owners;
        Make(binding, made, owners);
        binding.instances = std::move(made);
        binding.owners = std::move(owners);
        binding.made = true;
    }
    // One destroyed component fails the whole binding, even when it is a list whose other members
    // are still alive.
    for (const auto& owner : binding.owners) {
        if (owner.IsStale())
            throw DiError(fmt::format("{} bound in {} was destroyed (binding {})", binding.concreteName, Where(),
                                      binding.Describe()));
    }
    return binding.instances;
}

std::shared_ptr<void> Container::ResolveRaw(std::type_index type, std::string_view name, std::string_view id,
                                            bool optional) {
    // The nearest container with a match wins and hides matches in its parents. Duplicates
    // therefore count only within one container.
    for (Container* c = this; c; c = c->_parent) {
        c->CheckAlive();
        Binding* match = nullptr;
        const Binding::Contract* contract = nullptr;
        int count = 0;
        for (auto& b : c->_bindings) {
            // Ids must be equal, so a look-up without an id does not find a binding that has one.
            if (b->id != id || b->moveIntoSubContainers) continue;
            for (const auto& k : b->contracts) {
                if (k.type != type) continue;
                match = b.get();
                contract = &k;
                ++count;
            }
        }
        if (count == 0) continue;
        if (count > 1)
            throw DiError(fmt::format("Found {} bindings of {} in {}; expected one", count, name, c->Where()));
        // Made by the container that holds the binding, not the one asked. A parent's object thus
        // gets its dependencies from the parent and upwards, never from the child's bindings.
        auto instances = c->Instances(*match);
        // Also reached with 0 instances, when an all-from-hierarchy binding found nothing.
        if (instances.size() != 1)
            throw DiError(fmt::format("{} in {} is a list of {}; use ResolveAll", name, c->Where(), instances.size()));
        // Instances are stored without a type; the contract's own cast turns the stored pointer
        // into one valid for the requested type.
        return contract->cast(instances.front());
    }
    // Optional covers only a missing binding. Duplicates, a list, or a failure while making still
    // throw.
    if (optional) return nullptr;
    std::string with = id.empty() ? "" : fmt::format(" with id \"{}\"", id);
    std::string during;
    if (!tMaking.empty()) {
        during = " while making ";
        for (std::size_t i = 0; i < tMaking.size(); ++i) during += (i ? " -> " : "") + tMaking[i]->concreteName;
    }
    throw DiError(fmt::format("Unable to resolve {}{} in {} or its parents{}", name, with, Where(), during));
}

// Unlike ResolveRaw, matches in a near container do not hide those further up: results run from
// this container to the outermost parent, in binding order within each, and may be empty.
std::vector<std::shared_ptr<void>> Container::ResolveAllRaw(std::type_index type, std::string_view,
                                                            std::string_view id) {
    std::vector<std::shared_ptr<void>> out;
    for (Container* c = this; c; c = c->_parent) {
        c->CheckAlive();
        for (auto& b : c->_bindings) {
            if (b->id != id || b->moveIntoSubContainers) continue;
            for (const auto& k : b->contracts) {
                if (k.type != type) continue;
                for (auto& instance : c->Instances(*b)) out.push_back(k.cast(instance));
            }
        }
    }
    return out;
}

// --- Hierarchy

std::vector<GameObject*> Container::HierarchyRoots() const {
    if (_root) return {_root};
    if (_scene) return _scene->RootGameObjects();
    return {};
}

GameObject& Container::NewGameObject(const std::string& name) {
    if (!_scene) throw DiError("Cannot create " + name + ": " + Where() + " has no scene");
    return _scene->CreateGameObject(name, _root ? &_root->GetTransform() : nullptr);
}

GameObject& Container::InstantiatePrefab(const PrefabBuilder& builder, Transform* parent) {
    CheckAlive();
    if (!_scene) throw DiError("Cannot instantiate a prefab: " + Where() + " has no scene");
    GameObject& object = builder(*_scene);
    // The object is placed before it is injected, so Inject already sees it under its final
    // parent. An explicit parent takes precedence over the context object.
    if (parent) {
        object.GetTransform().SetParent(parent, false);
    } else if (_root) {
        object.GetTransform().SetParent(&_root->GetTransform(), false);
    }
    InjectGameObject(object);
    return object;
}

void Container::InjectGameObject(GameObject& object) {
    InjectObject(object, false);
}

PrefabBuilder Container::PrefabFor(const std::string& name) const {
    Application* app = GetApplication();
    if (!app) throw DiError("Prefab '" + name + "' cannot be found: " + Where() + " has no application");
    PrefabRegistry* prefabs = &app->Prefabs();
    // Checked now, so an unknown name fails when the builder is requested and not at its first
    // use. The builder keeps a plain pointer to the registry and must not outlive it.
    if (!prefabs->Has(name)) throw DiError("Unknown prefab '" + name + "' in " + Where());
    return [prefabs, name](Scene& scene) -> GameObject& { return prefabs->Instantiate(name, scene); };
}

GameObject* Container::GroupObject(const std::string& name) {
    if (name.empty()) return nullptr;
    if (_root) {
        if (Transform* found = _root->GetTransform().Find(name)) return &found->GetGameObject();
    } else if (_scene) {
        for (GameObject* root : _scene->RootGameObjects())
            if (root->Name() == name) return root;
    }
    // Created under the same parent the search looked in, so a later call with this name finds it
    // and callers share one group.
    return &NewGameObject(name);
}

void Container::InjectOnce(Component& component) {
    auto* injectable = ComponentCast<IInjectable>(&component);
    // The generation is recorded before Inject runs, so a nested pass that reaches the same
    // component does not inject it a second time.
    if (!injectable || !_injected.insert(component.Generation()).second) return;
    injectable->Inject(*this);
}

void Container::InjectObject(GameObject& object, bool isContextRoot) {
    CheckAlive();
    // The context's own object skips this test; it would otherwise find its own ObjectContext and
    // return without injecting anything.
    if (!isContextRoot) {
        // An object with its own context injects its own subtree, as a child of this one.
        if (auto* context = object.GetComponent<ObjectContext>()) {
            if (!context->IsBuilt()) context->Build(*this);
            return;
        }
    }
    // The count is read again on each step, so components added by an Inject are reached too. The
    // children below are walked from a copy, as Inject may change the hierarchy.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) InjectOnce(*object.GetComponentAt(i));
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) InjectObject(child->GetGameObject(), false);
}

// --- Lifecycle

void Container::ResolveBuildTime() {
    CheckAlive();
    // Every binding is checked before the first is made, so an unfinished installer line fails
    // without leaving half the context built.
    for (auto& b : _bindings) {
        if (!b->make || b->scope == Binding::Scope::Unset)
            throw DiError(
                fmt::format("Binding {} in {} has no scope: finish it with AsSingle, AsEagerSingle or AsTransient",
                            b->Describe(), Where()));
    }
    // Goes by index because a make function receives this container and may still add bindings,
    // which would invalidate iterators.
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = *_bindings[i];
        if (b.moveIntoSubContainers) continue;
        bool lookup = b.source == Binding::Source::Hierarchy || b.source == Binding::Source::AllFromHierarchy;
        // Other singles wait for their first look-up, or for Initialize if they take a role.
        if ((lookup || b.scope == Binding::Scope::Eager) && b.scope != Binding::Scope::Transient) Instances(b);
    }
}

void Container::InjectHierarchy() {
    CheckAlive();
    if (_root) {
        InjectObject(*_root, true);
    } else if (_scene) {
        std::vector<GameObject*> roots = _scene->RootGameObjects();
        for (GameObject* root : roots) InjectObject(*root, false);
    }
    // The queue is emptied before the loop, so a target queued by one of these Inject calls waits
    // for the next InjectHierarchy instead of changing the list being walked.
    auto queue = std::exchange(_injectQueue, {});
    for (auto& target : queue) target->Inject(*this);
}

template <typename R>
void Container::CollectRole(R* (*cast)(void*), const Binding& binding, std::vector<RoleEntry<R>>& out) {
    if (!cast) return;
    for (std::size_t i = 0; i < binding.instances.size(); ++i) {
        // The entry's target is a plain pointer kept alive by binding.instances, so the tick lists
        // must not outlast them.
        Ref<Component> owner = i < binding.owners.size() ? binding.owners[i] : Ref<Component>();
        out.push_back(RoleEntry<R>{cast(binding.instances[i].get()), owner});
    }
}

void Container::Initialize() {
    CheckAlive();
    if (_initialized) return;
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = *_bindings[i];
        if (b.HasRole() && !b.moveIntoSubContainers && b.scope != Binding::Scope::Transient) Instances(b);
    }
    // Set after the role objects are made, which may still add bindings, and before their
    // Initialize runs. From here AddBinding throws, so the loops below can use iterators, and
    // RunAfterInitialize runs its action at once.
    _initialized = true;
    for (auto& b : _bindings) {
        if (!b->asInitializable || !b->made) continue;
        for (auto& instance : b->instances) b->asInitializable(instance.get())->Initialize();
    }
    // Filled only after the Initialize calls have returned, so nothing ticks before it is
    // initialized.
    for (auto& b : _bindings) {
        CollectRole(b->asTickable, *b, _tickables);
        CollectRole(b->asFixedTickable, *b, _fixedTickables);
        CollectRole(b->asLateTickable, *b, _lateTickables);
    }
}

void Container::RunAfterInitialize(std::function<void()> action) {
    if (_initialized) {
        action();
    } else {
        _afterInitialize.push_back(std::move(action));
    }
}

void Container::FlushAfterInitialize() {
    auto waiting = std::exchange(_afterInitialize, {});
    for (auto& action : waiting) action();
}

void Container::Tick() {
    // A Tick may dispose this container, which clears the list, so both the size and the flag are
    // tested on each step.
    for (std::size_t i = 0; i < _tickables.size() && !_disposed; ++i)
        if (!_tickables[i].owner.IsStale()) _tickables[i].target->Tick();
}

void Container::FixedTick() {
    for (std::size_t i = 0; i < _fixedTickables.size() && !_disposed; ++i)
        if (!_fixedTickables[i].owner.IsStale()) _fixedTickables[i].target->FixedTick();
}

void Container::LateTick() {
    for (std::size_t i = 0; i < _lateTickables.size() && !_disposed; ++i)
        if (!_lateTickables[i].owner.IsStale()) _lateTickables[i].target->LateTick();
}

void Container::Dispose() {
    if (_disposed) return;
    // Set first, so a nested Dispose returns at once and look-ups made by a disposing object throw
    // instead of making new instances.
    _disposed = true;
    _tickables.clear();
    _fixedTickables.clear();
    _lateTickables.clear();
    _afterInitialize.clear();
    _injectQueue.clear();
    // Every disposable gets its turn even if one fails.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        Binding& b = **it;
        // Nothing is made just to be disposed. Transient instances are not kept, so their Dispose
        // is up to whoever resolved them.
        if (!b.asDisposable || !b.made) continue;
        for (std::size_t i = b.instances.size(); i-- > 0;) {
            if (i < b.owners.size() && b.owners[i].IsStale()) continue;
            try {
                b.asDisposable(b.instances[i].get())->Dispose();
            } catch (const std::exception& e) {
                Log::Error("Dispose of {} in {} threw: {}", b.concreteName, Where(), e.what());
            }
        }
    }
    // A separate pass, so that while the disposables run, the instances of the other bindings are
    // still held.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        (*it)->instances.clear();
        (*it)->owners.clear();
    }
    _injected.clear();
}

}  // namespace engine::di
