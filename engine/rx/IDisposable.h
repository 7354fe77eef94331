#pragma once
// Anything that holds a resource to release at a known point: a subscription, a timer, a service.
// Dispose is idempotent; calling it twice releases once.

namespace engine::rx {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine::rx
