#pragma once
// Picks up hay lying near the hero: among the entities in the cells around the hero, those with
// no ban and strictly inside the gather radius on the ground plane become pooled Hay pieces
// handed to the hero, until the trunk (counting hay in flight) reaches its size. Main thread;
// runs only while some entity has HayComponent and LayingHayTag.

#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/SystemBase.h"
#include "world/hay/Hay.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class CoordinateSystem;
class IHayPropBlocks;
class IHayCollector;

class LayingHaySystem final : public engine::ecs::SystemBase {
public:
    // `getTrunkSize` is the upgrade service's GetTrunkSize.
    void Construct(std::shared_ptr<IHayCollector> hero, std::shared_ptr<Hay::Pool> pool,
                   std::shared_ptr<IHayPropBlocks> hayPropBlocks, std::function<int()> getTrunkSize);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<IHayCollector> _hero;
    std::shared_ptr<Hay::Pool> _pool;
    std::shared_ptr<IHayPropBlocks> _hayPropBlocks;
    std::function<int()> _upgradeController;
    // Kept from frame to frame, so a frame allocates nothing.
    std::vector<engine::ecs::Entity> _inReach;
    std::optional<engine::ecs::EntityCommandBuffer> _buffer;
    CoordinateSystem* _coordinates = nullptr;
    engine::ecs::EntityQuery* _laying = nullptr;
};

}  // namespace game
