#pragma once
// Draws every hay entity lying or jumping on the island (not the template entities) in one
// instanced draw of the bale mesh, each tinted by its grass type's hay colour. Reads the entity
// world after its systems ran, in LateUpdate.

#include "core/config/GrassTypesConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class InstancedMeshRenderer;
}
namespace engine::ecs {
class EntityQuery;
class World;
}  // namespace engine::ecs

namespace game {

class HayEntitiesRenderer final : public engine::Component, public engine::di::IInjectable {
public:
    HayEntitiesRenderer();
    ~HayEntitiesRenderer() override;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<engine::ecs::World> world, std::shared_ptr<const GrassTypesConfig> grassTypes);

    void Refresh();
    engine::InstancedMeshRenderer* Drawer() const { return _drawer.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    glm::vec4 ColorOf(int type) const;

    std::shared_ptr<engine::ecs::World> _world;
    std::shared_ptr<const GrassTypesConfig> _grassTypes;
    std::unique_ptr<engine::ecs::EntityQuery> _query;
    // Hay colours by grass type value / 100 (the types are numbered in hundreds).
    std::vector<glm::vec4> _colors;
    engine::Ref<engine::InstancedMeshRenderer> _drawer;
};

}  // namespace game
