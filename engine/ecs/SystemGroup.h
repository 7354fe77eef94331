#pragma once
// The ordered list of a world's systems, updated once a frame: systems keep their creation
// order except where one declared UpdateBefore another. After the last system the group waits
// for the jobs and plays back the end-of-simulation command buffers (its one sync point).

#include <memory>
#include <vector>

namespace engine::ecs {

class SystemBase;
class World;

class SystemGroup {
public:
    explicit SystemGroup(World& world) : _world(world) {}
    ~SystemGroup();

    void Update();
    // In update order.
    std::vector<SystemBase*> Systems();

private:
    friend class World;
    void Add(std::unique_ptr<SystemBase> system);
    void DestroyAll();
    void Sort();

    World& _world;
    std::vector<std::unique_ptr<SystemBase>> _systems;
    std::vector<SystemBase*> _order;
    std::vector<SystemBase*> _running;  // the order an update walks
    bool _dirty = false;
};

}  // namespace engine::ecs
