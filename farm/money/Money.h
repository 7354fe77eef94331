#pragma once
// A pooled money pack: what the market's heap holds and what flies when a building is paid for.
// Taken from Money::Pool (100 at first, growing one at a time, group "Money").

#include "engine/core/Component.h"
#include "engine/di/MemoryPool.h"

#include <glm/vec3.hpp>

namespace engine {
class MeshRenderer;
}

namespace game {

class Money : public engine::Component {
public:
    class Pool : public engine::di::MemoryPool<Money, glm::vec3> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        void Reinitialize(Money& money, glm::vec3 position) override;
    };

    // The pack's visible mesh (measured by heaps for their slot spacing).
    engine::MeshRenderer* MeshRenderer() const;
};

}  // namespace game
