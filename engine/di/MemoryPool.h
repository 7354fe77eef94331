#pragma once
// A pool of scene objects made from a template, each with a T component on its root. Instances are
// made inactive, injected by the pool's context and parked under the group object; Spawn activates
// one and calls Reinitialize (by default T::OnSpawned(args...) when T has it), Despawn parks it again
// (calling T::OnDespawned() when present). When no instance is free the pool grows by one, or doubles.
// Bind with `c.BindMemoryPool<MyPool>(settings)`; the pool is made while its context is built and its
// objects are destroyed with it. Derive to override Reinitialize, e.g. `class Hay::Pool`.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/PoolSettings.h"
#include "engine/di/TypeName.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::di {

template <typename T, typename... Args>
class MemoryPool {
public:
    MemoryPool(Container& container, PoolSettings settings) : _container(container), _settings(std::move(settings)) {
        _builder = _settings.builder ? _settings.builder : _container.PrefabFor(_settings.prefab);
        if (GameObject* group = _container.GroupObject(_settings.groupName)) _group = Ref<GameObject>(group);
        for (int i = 0; i < _settings.initialSize; ++i) _inactive.push_back(Ref<T>(&Make()));
    }
    virtual ~MemoryPool() {
        for (auto& item : _all)
            if (T* alive = item.Get()) alive->GetGameObject().Destroy();
    }
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    T& Spawn(Args... args) {
        T* item = TakeInactive();
        if (!item) {
            std::size_t grow = _settings.growth == EPoolGrowth::Double ? std::max<std::size_t>(1, NumTotal()) : 1;
            for (std::size_t i = 0; i < grow; ++i) _inactive.push_back(Ref<T>(&Make()));
            item = TakeInactive();
        }
        ++_numActive;
        item->GetGameObject().SetActive(true);
        Reinitialize(*item, args...);
        return *item;
    }

    // Throws std::logic_error for an item that is not out of this pool.
    void Despawn(T& item) {
        Ref<T> ref(&item);
        bool ours = std::find(_all.begin(), _all.end(), ref) != _all.end();
        if (!ours || std::find(_inactive.begin(), _inactive.end(), ref) != _inactive.end())
            throw std::logic_error("Tried to return an item to pool " + TypeName<T>() + " that is not out of it");
        OnDespawned(item);
        item.GetGameObject().SetActive(false);
        if (GameObject* group = _group.Get()) item.GetTransform().SetParent(&group->GetTransform(), false);
        _inactive.push_back(ref);
        --_numActive;
    }

    // Makes `count` more inactive instances now (a warm-up spreads this over frames).
    void ExpandBy(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) _inactive.push_back(Ref<T>(&Make()));
    }

    std::size_t NumTotal() const { return _all.size(); }
    std::size_t NumActive() const { return _numActive; }
    std::size_t NumInactive() const { return _inactive.size(); }
    GameObject* Group() const { return _group.Get(); }

protected:
    virtual void Reinitialize(T& item, Args... args) {
        if constexpr (requires { item.OnSpawned(args...); }) item.OnSpawned(args...);
    }
    virtual void OnDespawned(T& item) {
        if constexpr (requires { item.OnDespawned(); }) item.OnDespawned();
    }

private:
    T& Make() {
        GameObject* group = _group.Get();
        GameObject& object = _container.InstantiatePrefab(_builder, group ? &group->GetTransform() : nullptr);
        object.SetActive(false);
        T* item = object.GetComponent<T>();
        if (!item) throw DiError("The template of pool " + TypeName<T>() + " has no " + TypeName<T>() + " component");
        _all.push_back(Ref<T>(item));
        return *item;
    }

    // Skips instances destroyed from outside.
    T* TakeInactive() {
        while (!_inactive.empty()) {
            T* item = _inactive.back().Get();
            _inactive.pop_back();
            if (item) return item;
        }
        return nullptr;
    }

    Container& _container;
    PoolSettings _settings;
    PrefabBuilder _builder;
    Ref<GameObject> _group;
    std::vector<Ref<T>> _all;
    std::vector<Ref<T>> _inactive;
    std::size_t _numActive = 0;
};

}  // namespace engine::di
