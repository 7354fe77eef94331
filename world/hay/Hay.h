#pragma once
// A pooled hay piece: hay that no longer lies on the ground (picked up, flying onto a stack, in
// a stack's top layer, flying into the unload building or the trolley). Taken from Hay::Pool,
// coloured by its grass type through IHayPropBlocks, returned to the pool after use.

#include "core/config/EGrass.h"
#include "core/config/HayConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/MemoryPool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace game {

class HayPiecesRenderer;
class IHayCollector;
class ITimer;
struct HayPropertyBlock;

class Hay : public engine::Component, public engine::di::IInjectable {
public:
    // The platform scene's pool (initial size 0, growing one piece at a time, group "Hays").
    class Pool : public engine::di::MemoryPool<Hay, glm::vec3, glm::quat> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        // After activation, so the spawn rotation replaces the random one of OnEnable.
        void Reinitialize(Hay& hay, glm::vec3 position, glm::quat rotation) override;
    };

    glm::vec4 Color{1.0f};
    EGrass Type = EGrass::None;

    void Inject(engine::di::Resolver& resolver) override;

    // --- Gathering (the hero's own hay trigger)
    bool CanBeCollected() const;
    bool CanBeForcedCollected() const { return !_isCollected; }
    void Collect();

    // --- Body: kinematic pieces are moved by tweens, not by physics; their collider is off.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return _isKinematic; }
    bool IsInterpolated() const { return _interpolate; }
    bool IsColliderEnabled() const { return _colliderEnabled; }
    bool IsCollected() const { return _isCollected; }

    // The shared drawing block of its grass type (null until coloured).
    const HayPropertyBlock* PropertyBlock() const { return _propertyBlock; }
    void SetPropertyBlock(const HayPropertyBlock* block) { _propertyBlock = block; }

    // Test seam: the ban timer normally comes from the container.
    void SetCollectBanTimer(std::shared_ptr<ITimer> timer) { _collectBanTimer = std::move(timer); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IHayCollector> _hero;
    std::shared_ptr<const HayConfig> _hayConfig;
    std::shared_ptr<ITimer> _collectBanTimer;
    const HayPropertyBlock* _propertyBlock = nullptr;
    // Draws the piece while it is enabled (absent in tests that draw nothing).
    engine::Ref<HayPiecesRenderer> _piecesRenderer;
    bool _isKinematic = false;
    bool _interpolate = true;
    bool _colliderEnabled = true;
    bool _isCollected = false;
};

}  // namespace game
