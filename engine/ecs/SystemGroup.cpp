/*
 * Owns a world's systems in creation order and runs them in a separately sorted order, rebuilt on
 * demand after an addition. An update walks a copy of that order, and a system that does not run
 * as a job first waits for the jobs in flight. Command buffers are played back last, once the jobs
 * are done.
 */
#include "engine/ecs/SystemGroup.h"

#include "engine/ecs/SystemBase.h"
#include "engine/ecs/World.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>

namespace engine::ecs {

SystemGroup::~SystemGroup() {
    DestroyAll();
}

void SystemGroup::Add(std::unique_ptr<SystemBase> system) {
    _systems.push_back(std::move(system));
    _dirty = true;
}

void SystemGroup::DestroyAll() {
    // Newest first, and no system is freed until each has had its OnDestroy.
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it) (*it)->OnDestroy();
    _systems.clear();
    _order.clear();
}

// Stable topological order: repeatedly take the earliest-created system that no remaining one
// must run before.
void SystemGroup::Sort() {
    std::vector<SystemBase*> left;
    for (auto& s : _systems) left.push_back(s.get());
    _order.clear();
    while (!left.empty()) {
        bool placed = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::type_index self(typeid(*left[i]));
            bool blocked = false;
            for (std::size_t j = 0; j < left.size() && !blocked; ++j) {
                if (j == i) continue;
                // Example: of three systems the third must run before the first. The first is
                // blocked, so the second is placed, then the third, then the first.
                for (const auto& t : left[j]->UpdateBeforeTypes()) blocked = blocked || t == self;
            }
            if (blocked) continue;
            _order.push_back(left[i]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            placed = true;
            break;
        }
        if (!placed) throw std::logic_error("ECS systems declare a circular update order");
    }
    _dirty = false;
}

std::vector<SystemBase*> SystemGroup::Systems() {
    if (_dirty) Sort();
    return _order;
}

void SystemGroup::Update() {
    if (_dirty) Sort();
    // A copy: a system may create another while the group runs. Its storage is kept.
    _running = _order;
    for (SystemBase* s : _running) {
        if (!s->RunsAsJob()) _world.CompleteAllJobs();
        if (!s->ShouldRun()) continue;
        // Example: from version 5 the system runs and writes at 6, records 6 and leaves 7 for
        // later writes.
        _world.AdvanceVersion();
        s->OnUpdate();
        s->_lastSystemVersion = _world.GlobalSystemVersion();
        _world.AdvanceVersion();
    }
    _world.CompleteAllJobs();
    _world.PlaybackEndSimulation();
}

}  // namespace engine::ecs
