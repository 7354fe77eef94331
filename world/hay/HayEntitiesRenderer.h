#pragma once
// Draws every hay entity lying or jumping on the island (not the template entities) in one
// instanced draw of the bale mesh, each tinted by its grass type's hay colour. Reads the entity
// world after its systems ran, in LateUpdate. While no entity or component comes or goes, only
// the chunks whose placement or type was written since the last refresh are worked out again.

#include "core/config/GrassTypesConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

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
    void Fill(bool whole);

    std::shared_ptr<engine::ecs::World> _world;
    std::shared_ptr<const GrassTypesConfig> _grassTypes;
    std::unique_ptr<engine::ecs::EntityQuery> _query;
    // Hay colours by grass type value / 100 (the types are numbered in hundreds).
    std::vector<glm::vec4> _colors;
    engine::Ref<engine::InstancedMeshRenderer> _drawer;
    // What the instances were last worked out from.
    bool _filled = false;
    std::size_t _filledCount = 0;
    std::uint64_t _structure = 0;
    std::uint32_t _refreshedAt = 0;  // the world's version then
    glm::mat4 _toDrawer{1.0f};
    std::vector<std::uint32_t> _chunkStart;  // per chunk, its first instance
};

}  // namespace game
