#pragma once
// A device's copy of a CPU-side resource (GL buffers, a texture object, a linked program).
// Meshes, textures and shaders keep one in a slot the device fills on first use; the null device
// never does, so headless runs hold no GPU state at all.

#include "engine/core/LifetimeToken.h"

#include <cstdint>
#include <memory>

namespace engine {

class GpuResource {
public:
    virtual ~GpuResource() = default;
    // The CPU resource's version this copy was made from; the device re-uploads when it differs.
    uint64_t uploadedVersion = 0;
    // The device that made the copy; dead once that device is gone, and then the copy is
    // neither used nor released through GL.
    Ref<const LifetimeToken> owner;
};

// Held by value inside each resource; copying a resource never shares its GPU copy.
class GpuSlot {
public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        resource.reset();
        return *this;
    }
    GpuSlot(GpuSlot&&) noexcept = default;
    GpuSlot& operator=(GpuSlot&&) noexcept = default;

    std::unique_ptr<GpuResource> resource;
};

}  // namespace engine
