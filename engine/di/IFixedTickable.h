#pragma once
// A container role: a service bound with IFixedTickable among its contracts takes part in it.
// Runs every fixed step after the components' FixedUpdate (frame stage 2), in binding order.

namespace engine::di {

class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

}  // namespace engine::di
