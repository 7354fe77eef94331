#pragma once
// Fills the hay pool at the start of play: one piece per frame for the first HAY_POOL_SIZE
// frames, instead of one long stall when the first hay is picked up.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "world/hay/Hay.h"

#include <memory>

namespace game {

class HaySpawner final : public engine::Component, public engine::di::IInjectable {
public:
    static constexpr int HAY_POOL_SIZE = 200;

    void Inject(engine::di::Resolver& resolver) override;
    void SetPool(std::shared_ptr<Hay::Pool> pool) { _pool = std::move(pool); }

    // Frames of warm-up done so far.
    int WarmedFrames() const { return _frames; }

protected:
    void Update() override;

private:
    std::shared_ptr<Hay::Pool> _pool;
    int _frames = 0;
};

}  // namespace game
