#pragma once
// A box collider: full size per axis, centred on the collider's centre. The island's edges and the
// buildings use them.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f)) : _size(size) {}

    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& worldScale) const override;

private:
    glm::vec3 _size;
};

}  // namespace engine
