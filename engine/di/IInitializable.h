#pragma once
// A container role: a service bound with IInitializable among its contracts takes part in it.
// Runs once after its whole context is built (binding order).

namespace engine::di {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace engine::di
