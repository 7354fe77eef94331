/*
 * Works through a queue of scene loads and unloads, calls the per-frame callbacks of components,
 * and deletes what was destroyed. The queue's front operation holds back those behind it until it
 * completes. Components are held by raw pointer in lists sorted by registration order; a walk
 * drops those that cannot be called and Wake puts them back. Destruction keeps one order
 * throughout: callbacks, stopping routines, compacting the lists, then freeing, so that no list is
 * left pointing at a freed component.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
constexpr int kMaxDestroyPasses = 8;  // OnDestroy that destroys more is followed this many times a frame

// Turns anything a builder throws into a logged false, so a broken scene takes the failed-load
// path instead of unwinding through the operation queue.
template <typename F>
bool GuardedBuild(const std::string& scene, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error("Building scene '{}' failed: {}", scene, e.what());
    } catch (...) {
        Log::Error("Building scene '{}' failed", scene);
    }
    return false;
}
}  // namespace

SceneManager::SceneManager(Application& app) : _app(app) {}

SceneManager::~SceneManager() {
    // Done here, while the component lists still exist, because destroying scenes compacts them.
    // It also uses the Application's routine runner, which must still be alive.
    DestroyAllNow();
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    if (_builders.count(name)) Log::Warning("Scene '{}' registered again; the new builder replaces the old", name);
    // A load already queued looks its builder up when its turn comes, so it gets the replacement.
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return _builders.find(name) != _builders.end();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    Op entry{Op::Kind::Load, name, op, _app.GetTime().FrameCount()};
    if (!IsRegistered(name)) {
        Log::Error("Cannot load scene '{}': no scene of that name is registered", name);
        // The failed entry still joins the queue, so it completes in request order and in a later
        // frame. Registering the name afterwards does not rescue it.
        entry.failed = true;
    }
    _ops.push_back(std::move(entry));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(name);
    Op entry{Op::Kind::Unload, name, op, _app.GetTime().FrameCount()};
    if (Scene* scene = FindLoaded(name)) {
        // From now on the scene reports not loaded, even though its objects live until completion.
        scene->_loaded = false;
        scene->_unloading = true;
        entry.scene = scene;
        PickActiveAfterUnload(*scene);
    } else {
        // A load queued ahead will have run by the time this unload gets its turn, so the request
        // is accepted with no scene set and the name is looked up then.
        bool loadQueued = std::any_of(_ops.begin(), _ops.end(), [&](const Op& o) {
            return o.kind == Op::Kind::Load && o.name == name && !o.failed;
        });
        if (!loadQueued) {
            Log::Error("Cannot unload scene '{}': it is not loaded", name);
            entry.failed = true;
        }
    }
    _ops.push_back(std::move(entry));
    return op;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, name)));
    Scene& scene = *_scenes.back();
    scene._loaded = true;
    if (!_active) _active = &scene;
    scene.Activate();
    return scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    // A loaded scene wins over an earlier one of the same name that is still loading or already
    // unloading.
    if (Scene* loaded = FindLoaded(name)) return loaded;
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::FindLoaded(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->Name() == name && s->IsLoaded()) return s.get();
    return nullptr;
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return FindLoaded(name) != nullptr;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded()) {
        Log::Error("Cannot make scene '{}' active: it is not loaded", scene.Name());
        return false;
    }
    _active = &scene;
    return true;
}

GameObject* SceneManager::FindGameObject(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->IsLoaded())
            if (GameObject* go = s->Find(name)) return go;
    return nullptr;
}

// The leaving scene is excluded by address as well as by its loaded flag, since at shutdown it can
// still count as loaded.
void SceneManager::PickActiveAfterUnload(Scene& leaving) {
    if (_active != &leaving) return;
    _active = nullptr;
    for (auto& s : _scenes)
        if (s.get() != &leaving && s->IsLoaded()) {
            _active = s.get();
            break;
        }
}

void SceneManager::AdvanceOperations() {
    const uint64_t frame = _app.GetTime().FrameCount();
    while (!_ops.empty()) {
        // Builders may queue more operations while this reference is in use; push_back on a deque
        // leaves references to its elements valid.
        Op& op = _ops.front();
        // Requests are queued in frame order, so nothing behind this one is older. One asked for
        // in frame 10 is held in frame 10 and can run in frame 11.
        if (op.requestFrame >= frame) break;  // nothing completes in the frame it was asked
        bool finished = true;
        bool failed = op.failed;
        if (!failed && op.kind == Op::Kind::Load) {
            if (!op.scene) {
                _scenes.push_back(std::unique_ptr<Scene>(new Scene(*this, op.name)));
                op.scene = _scenes.back().get();
                Scene* scene = op.scene;
                // The lookup cannot miss: LoadSceneAsync marked unknown names as failed, and
                // registered names are not removed.
                const SceneBuilder& builder = _builders.find(op.name)->second;
                failed = !GuardedBuild(op.name, [&] {
                    if (builder) builder(*scene);
                });
            } else {
                Scene* scene = op.scene;
                size_t index = scene->_buildStepsDone++;
                // Copied out of the vector, because a running step may add steps and so move the
                // stored ones.
                auto step = scene->_buildSteps[index];
                failed = !GuardedBuild(op.name, [&] { step(*scene); });
            }
            Scene* scene = op.scene;
            // The builder's own run counts as one part. With 3 steps the total is 4, so progress
            // goes 0.25, 0.5, 0.75 and the last step completes the load; with none, the load
            // completes in the builder's turn. A step that adds steps raises the total.
            const size_t total = scene->_buildSteps.size() + 1;
            const size_t done = scene->_buildStepsDone + 1;
            if (failed) {
                DestroySceneNow(*scene);
            } else if (done < total) {
                op.op->SetProgress(static_cast<float>(done) / static_cast<float>(total));
                finished = false;
            } else {
                scene->_buildSteps.clear();
                scene->_loaded = true;
                if (!_active) _active = scene;
                scene->Activate();
            }
        } else if (!failed) {
            // No scene is set when the unload was requested ahead of its load finishing. If that
            // load failed, there may be nothing to find and the unload fails too.
            Scene* scene = op.scene ? op.scene : FindLoaded(op.name);
            if (!scene) {
                Log::Error("Cannot unload scene '{}': it is not loaded", op.name);
                failed = true;
            } else {
                scene->_loaded = false;
                scene->_unloading = true;
                PickActiveAfterUnload(*scene);
                DestroySceneNow(*scene);
            }
        }
        if (!finished) break;  // a load spread over frames holds the queue
        // The handle is copied first because popping destroys the entry `op` refers to. Complete
        // comes after the pop, so anything it sets off finds the queue already moved on.
        auto async = op.op;
        _ops.pop_front();
        async->Complete(failed);
    }
}

void SceneManager::Register(Component& component) {
    // Transforms stay out of the lists altogether; the three set bits also make Wake skip them.
    if (ComponentCast<Transform>(&component)) {
        component._noCallbacks = 0b111;  // no per-frame callbacks
        return;
    }
    // Numbers only grow, so this is the sort key that keeps callbacks in registration order.
    component._order = _nextOrder++;
    _components.push_back(&component);
    for (size_t b = 0; b < _woken.size(); ++b) {
        component._listed |= static_cast<unsigned char>(1u << b);
        _woken[b].push_back(&component);  // the newest: last in order
    }
}

// Kept in order lazily: activations come in hierarchy order, not registration order.
void SceneManager::AddWoken(size_t list, Component& component) {
    std::vector<Component*>& woken = _woken[list];
    // Comparing with the last entry is enough: after 5 and 9, adding 7 clears the flag, and it
    // stays cleared until the walk sorts.
    if (!woken.empty() && woken.back()->_order > component._order) _wokenSorted[list] = false;
    woken.push_back(&component);
}

void SceneManager::Wake(Component& component) {
    if (component._destroyed) return;
    for (size_t b = 0; b < _woken.size(); ++b) {
        const auto bit = static_cast<unsigned char>(1u << b);
        // The listed bit keeps a component from being in the same stage's lists twice, which would
        // call it twice a frame.
        if ((component._listed | component._noCallbacks) & bit) continue;
        component._listed |= bit;
        // With the walk at 20, a component numbered 12 has missed its place and is set aside,
        // while one numbered 30 joins the woken list and can still be called in this walk.
        if (_walking == static_cast<int>(b) && component._order <= _walkCursor) {
            _wokenBehind.push_back(&component);
            continue;
        }
        AddWoken(b, component);
    }
}

void SceneManager::QueueStart(Component& component) {
    _pendingStart.push_back(&component);
}

void SceneManager::RunPendingStarts() {
    // A Start may enable or add components that need starting too; keep going until none wait.
    for (int round = 0; round < 16 && !_pendingStart.empty(); ++round) {
        // The batch is swapped out because a Start may push to `_pendingStart` while the loop
        // runs.
        _startBatch.swap(_pendingStart);
        _pendingStart.clear();
        for (Component* c : _startBatch) c->RunStart();
        _startBatch.clear();
    }
}

// Merges the stage's list with the woken one by registration number and writes those to keep into
// a third list, which then becomes the stage's list. Listed 1, 4, 6 and woken 3, 7 are visited as
// 1, 3, 4, 6, 7. Indices are used because callbacks can grow the woken list.
void SceneManager::RunCallback(Callback which) {
    const auto b = static_cast<size_t>(which);
    const auto bit = static_cast<unsigned char>(1u << b);
    std::vector<Component*>& list = _callbackLists[b];
    std::vector<Component*>& woken = _woken[b];
    std::vector<Component*>& out = _walkOut;
    out.clear();
    // The walk's list trades places with the stage's: room for all of it and some more, so the
    // lists stop growing soon after the scene stops growing.
    if (const size_t need = list.size() + woken.size(); out.capacity() < need) out.reserve(need + need / 2 + 16);
    const unsigned long long firstNew = _nextOrder;  // registered during this stage: from next frame on
    _walking = static_cast<int>(b);
    size_t r = 0, w = 0;
    // Both lists in registration order, merged; woken ones may join the lists while it runs.
    while (r < list.size() || w < woken.size()) {
        if (!_wokenSorted[b]) {
            // Everything before w is behind the walk; only the rest needs sorting.
            std::sort(woken.begin() + static_cast<std::ptrdiff_t>(w), woken.end(),
                      [](const Component* x, const Component* y) { return x->_order < y->_order; });
            _wokenSorted[b] = true;
        }
        Component* c =
            (w >= woken.size() || (r < list.size() && list[r]->_order < woken[w]->_order)) ? list[r++] : woken[w++];
        _walkCursor = c->_order;
        // Reading a destroyed component is still valid here, as the lists are compacted before
        // components are freed.
        if (c->_destroyed || (c->_noCallbacks & bit)) {
            c->_listed &= static_cast<unsigned char>(~bit);
            continue;
        }
        if (c->_order >= firstNew) {
            out.push_back(c);
            continue;
        }
        // IsActiveAndEnabled, inline: this loop is the hottest of the frame.
        if (!c->_started || c->_pendingDestroy || !c->_enabled || !c->_gameObject ||
            !c->_gameObject->ActiveInHierarchy()) {
            c->_listed &= static_cast<unsigned char>(~bit);  // until Wake
            continue;
        }
        try {
            switch (which) {
                case Callback::FixedUpdate:
                    c->FixedUpdate();
                    break;
                case Callback::Update:
                    c->Update();
                    break;
                case Callback::LateUpdate:
                    c->LateUpdate();
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("Update of a component on '{}' threw: {}", c->GetGameObject().Name(), e.what());
        } catch (...) {
            Log::Error("Update of a component on '{}' threw", c->GetGameObject().Name());
        }
        // The bit may have been set by the call just made, when it reached the base class version;
        // the component then leaves this list for good.
        if (c->_noCallbacks & bit)
            c->_listed &= static_cast<unsigned char>(~bit);
        else
            out.push_back(c);
    }
    _walking = -1;
    woken.clear();
    _wokenSorted[b] = true;
    list.swap(out);
    // Must follow the clear above, which would otherwise wipe them out. Their listed bit is
    // already set, so they go straight to AddWoken.
    if (!_wokenBehind.empty()) {
        for (Component* c : _wokenBehind) AddWoken(b, *c);
        _wokenBehind.clear();
    }
}

// Has to run after components are marked destroyed and before they are freed. Erasing keeps the
// remaining order, so sorted lists stay sorted.
void SceneManager::CompactRegistry() {
    auto dead = [](Component* c) { return c->_destroyed; };
    std::erase_if(_components, dead);
    for (auto& list : _callbackLists) std::erase_if(list, dead);
    for (auto& list : _woken) std::erase_if(list, dead);
    std::erase_if(_pendingStart, dead);
}

void SceneManager::FlushDestroyed() {
    for (int pass = 0; pass < kMaxDestroyPasses && _destroyDue; ++pass) {
        // Cleared before the callbacks so that an OnDestroy that destroys more can set it again
        // and get another pass. If it is still set after the last pass, the rest waits for the
        // next flush.
        _destroyDue = false;
        for (size_t i = 0; i < _scenes.size(); ++i) _scenes[i]->RunDestroyCallbacks();
        // Catches components destroyed on their own, whose object lives on and so was passed over
        // by the scene callbacks.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i];
            if (c->_pendingDestroy && !c->_destroyed) c->RunDestroy();
        }
        _app.Routines().StopHalted();
        CompactRegistry();
        for (size_t i = 0; i < _scenes.size(); ++i) _scenes[i]->DeleteDead();
    }
}

void SceneManager::DestroySceneNow(Scene& scene) {
    // Each pass marks everything again, which takes in objects that OnDestroy created during the
    // pass before.
    for (int pass = 0; pass < kMaxDestroyPasses && scene.ObjectCount() > 0; ++pass) {
        scene.MarkAllForDestroy();
        scene.RunDestroyCallbacks();
        _app.Routines().StopHalted();
        CompactRegistry();
        scene.DeleteDead();
    }
    if (scene.ObjectCount() > 0) {
        // Objects keep appearing from OnDestroy: drop the rest without callbacks.
        Log::Error("Scene '{}' kept creating objects while unloading; the rest are dropped", scene.Name());
        for (auto& go : scene._objects) {
            go->_dead = true;
            // Marked by hand, since no destroy callback ran to do it; CompactRegistry goes by this
            // flag, and the scene's deletion below frees the components.
            for (auto& c : go->_components) c->_destroyed = true;
        }
        CompactRegistry();
    }
    // At shutdown no unload request has moved the active scene on, so it is replaced here before
    // the pointer would dangle.
    if (_active == &scene) PickActiveAfterUnload(scene);
    // This frees the scene, so the reference passed in must not be used afterwards.
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void SceneManager::DestroyAllNow() {
    while (!_scenes.empty()) DestroySceneNow(*_scenes.back());
    // Operations still queued are dropped without Complete being called on them.
    _ops.clear();
    _active = nullptr;
}

}  // namespace engine
