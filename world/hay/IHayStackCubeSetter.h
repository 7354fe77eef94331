#pragma once
// The cube that draws a carried stack's full layers: its size follows the count, its material
// reads the stack's voxel texture, and it blinks while the trunk is full.

#include "engine/rx/Observable.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Texture3D;
}

namespace game {

class IHayStackCubeSetter {
public:
    virtual ~IHayStackCubeSetter() = default;

    virtual engine::rx::Observable<IHayStackCubeSetter*> OnEnabled() const = 0;
    virtual bool IsActive() const = 0;
    // The cube's world scale.
    virtual glm::vec3 StackSize() const = 0;
    virtual glm::vec3 OrigHaySize() const = 0;
    // One hay in the cube: the original size with its height scaled by the current y-scale.
    virtual glm::vec3 HaySize() const = 0;
    virtual glm::vec3 HayScale() const = 0;
    // size = (X, full layers, Z); n = hay counted.
    virtual void Setup(glm::ivec3 size, int n) = 0;
    virtual void SetTexture(std::shared_ptr<engine::Texture3D> texture) = 0;
    virtual void SetFullState(bool full) = 0;
    virtual void SetInfiniteTrunkState(bool infinite) = 0;
    virtual float CalcCubeScaleY(glm::ivec3 size, int n) const = 0;
};

}  // namespace game
