#pragma once
// Counts down every hay entity's pick-up ban on the main thread. The test comes before the
// decrement, so a ban that runs out is lifted one update later; while the hero's force-collect
// state is on, every ban is lifted by the next update.

#include "engine/ecs/SystemBase.h"

#include <memory>

namespace game {

class IHayCollector;

class CollectBanSystem final : public engine::ecs::SystemBase {
public:
    void Construct(std::shared_ptr<IHayCollector> hero) { _hero = std::move(hero); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<IHayCollector> _hero;
    engine::ecs::EntityQuery* _query = nullptr;
};

}  // namespace game
