#include "world/hay/HayEntitiesRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayRendererAssets.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

HayEntitiesRenderer::HayEntitiesRenderer() = default;
HayEntitiesRenderer::~HayEntitiesRenderer() = default;

void HayEntitiesRenderer::Awake() {
    auto& drawer = GetGameObject().AddComponent<engine::InstancedMeshRenderer>(HayRendererAssets::HayMesh(),
                                                                               HayRendererAssets::HayMaterial());
    _drawer = engine::Ref<engine::InstancedMeshRenderer>(&drawer);
}

void HayEntitiesRenderer::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<engine::ecs::World>(), resolver.TryResolve<GrassTypesConfig>());
}

void HayEntitiesRenderer::Construct(std::shared_ptr<engine::ecs::World> world,
                                    std::shared_ptr<const GrassTypesConfig> grassTypes) {
    _world = std::move(world);
    _grassTypes = std::move(grassTypes);
    _query.reset();
    if (_world) {
        _query = std::make_unique<engine::ecs::EntityQuery>(*_world);
        _query->WithAll<engine::ecs::Translation, engine::ecs::Rotation, ecs::HayComponent>();
    }
    _colors.clear();
    if (_grassTypes)
        for (const auto& [type, data] : _grassTypes->Types) {
            const int slot = static_cast<int>(type) / 100;
            if (slot < 0 || slot > 1000) continue;
            if (static_cast<int>(_colors.size()) <= slot) _colors.resize(slot + 1, glm::vec4(1.0f));
            _colors[slot] = data.HayColor;
        }
}

glm::vec4 HayEntitiesRenderer::ColorOf(int type) const {
    const int slot = type / 100;
    return slot >= 0 && slot < static_cast<int>(_colors.size()) ? _colors[slot] : glm::vec4(1.0f);
}

void HayEntitiesRenderer::Refresh() {
    auto* drawer = _drawer.Get();
    if (!drawer) return;
    auto& instances = drawer->Instances();
    instances.clear();
    if (!_world || !_query) return;
    _world->CompleteAllJobs();
    auto& translations = _world->Storage<engine::ecs::Translation>();
    auto& rotations = _world->Storage<engine::ecs::Rotation>();
    auto& hays = _world->Storage<ecs::HayComponent>();
    const glm::mat4 toDrawer = GetTransform().WorldToLocalMatrix();
    const bool drawerAtOrigin = toDrawer == glm::mat4(1.0f);
    _query->ForEach([&](engine::ecs::Entity e) {
        // The rotation with the position as its last column: translate(1, p) * rotation, exactly,
        // without the matrix products (tens of thousands of hay every frame).
        glm::mat4 model = glm::mat4_cast(rotations[e.Index].Value);
        model[3] = glm::vec4(translations[e.Index].Value, 1.0f);
        instances.push_back({drawerAtOrigin ? model : toDrawer * model, ColorOf(static_cast<int>(hays[e.Index].Type))});
    });
}

}  // namespace game
