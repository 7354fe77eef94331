#pragma once
// A container role: a service bound with ITickable among its contracts takes part in it.
// Runs every frame after the components' Update (frame stage 3), in binding order.

namespace engine::di {

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

}  // namespace engine::di
