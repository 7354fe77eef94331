#pragma once
// The project-wide hay remover: destroys every entity that has any of a list of component types.

#include "engine/di/Interfaces.h"
#include "world/hay/IEntitiesDestroyer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::ecs {
class EntityQuery;
class World;
}  // namespace engine::ecs
namespace engine::di {
class Resolver;
}

namespace game {

class EntitiesDestroyer final : public IEntitiesDestroyer {
public:
    using Interfaces = engine::di::Interfaces<IEntitiesDestroyer>;
    // Adds the "any of" types to a query.
    using TypeList = std::vector<std::function<void(engine::ecs::EntityQuery&)>>;

    explicit EntitiesDestroyer(engine::di::Resolver& resolver);
    explicit EntitiesDestroyer(std::shared_ptr<engine::ecs::World> world);

    void DestroyAllHays() override;
    void DestroyAnyEntities(const TypeList& types);

private:
    std::shared_ptr<engine::ecs::World> _world;
    TypeList _excludeComponents;  // HayPrefabComponent; carried, never read
};

}  // namespace game
