#include "farm/layout/RendererBounds.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

namespace game {

glm::vec3 RendererBoundsSize(const engine::GameObject& object) {
    auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || !renderer->GetMesh()) return glm::vec3(0.0f);
    const engine::Mesh& mesh = *renderer->GetMesh();
    return glm::abs((mesh.BoundsMax() - mesh.BoundsMin()) * renderer->GetTransform().LossyScale());
}

}  // namespace game
