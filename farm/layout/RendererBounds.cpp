/*
 * Measures meshes in two ways: one function scales the local box of the first renderer found, the
 * other wraps a renderer's eight transformed corners in an axis-aligned box.
 */
#include "farm/layout/RendererBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

namespace game {

glm::vec3 RendererBoundsSize(const engine::GameObject& object) {
    auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || !renderer->GetMesh()) return glm::vec3(0.0f);
    const engine::Mesh& mesh = *renderer->GetMesh();
    // The absolute value keeps the size positive under a mirrored scale: an extent of 2 at scale
    // -1.5 gives 3.
    return glm::abs((mesh.BoundsMax() - mesh.BoundsMin()) * renderer->GetTransform().LossyScale());
}

bool RendererWorldBounds(const engine::MeshRenderer& renderer, glm::vec3& min, glm::vec3& max) {
    if (!renderer.GetMesh()) return false;
    const glm::vec3 lo = renderer.GetMesh()->BoundsMin(), hi = renderer.GetMesh()->BoundsMax();
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes hi.x, lo.y and hi.z.
        const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const glm::vec3 p = renderer.GetTransform().TransformPoint(corner);
        min = i == 0 ? p : glm::min(min, p);
        max = i == 0 ? p : glm::max(max, p);
    }
    return true;
}

}  // namespace game
