/*
 * Provides the arrow objects that a ground path is made of. RegisterTemplate stores a factory that
 * builds the mesh in code, and the pool's Reinitialize puts an arrow at the position it was asked
 * for.
 */
#include "ui/tutorial/PathArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Vertex.h"
#include "farm/layout/FarmMeshes.h"

#include <vector>

namespace game {

// Sets the position only. A reused arrow keeps its old rotation until PathHint::DrawPath turns it.
void PathArrow::Pool::Reinitialize(PathArrow& arrow, glm::vec3 position) {
    arrow.GetTransform().SetPosition(position);
}

void PathArrow::RegisterTemplate(engine::PrefabRegistry& prefabs, const std::string& name) {
    if (name.empty() || prefabs.Has(name)) return;
    prefabs.Register(name, [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& object = scene.CreateGameObject("PathArrow");
        object.AddComponent<PathArrow>();
        // A flat chevron, its tip at local -z: two arms of a quad each, both faces drawn.
        const glm::vec2 tip{0.0f, -0.5f}, inner{0.0f, -0.18f}, outerEnd{0.45f, 0.08f}, innerEnd{0.45f, 0.4f};
        std::vector<engine::Vertex> vertices;
        std::vector<uint32_t> indices;
        // The side mirrors x, so one set of points gives both arms. Each arm adds four vertices,
        // which makes base 0 for the first and 4 for the second.
        for (float side : {-1.0f, 1.0f}) {
            const auto base = static_cast<uint32_t>(vertices.size());
            for (glm::vec2 p :
                 {tip, glm::vec2(outerEnd.x * side, outerEnd.y), glm::vec2(innerEnd.x * side, innerEnd.y), inner})
                vertices.push_back({{p.x, 0.0f, p.y}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}});
            // Two triangles, then the same two wound the other way for the underside: 12 indices
            // an arm, 24 in all.
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
        }
        auto& renderer = object.AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices)),
            FarmMeshes::Lit({1.0f, 0.86f, 0.18f, 1.0f}));
        renderer.GetMaterial()->SetCastsShadows(false);
        return object;
    });
}

}  // namespace game
