#pragma once
// A container role: a service bound with ILateTickable among its contracts takes part in it.
// Runs every frame after the components' LateUpdate (frame stage 6), in binding order.

namespace engine::di {

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

}  // namespace engine::di
