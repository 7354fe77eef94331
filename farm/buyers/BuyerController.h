/*
 * Holds the steering state of one buyer: an optional target, the path with its current index, and
 * the last direction computed. Nothing here moves the transform; Steer only hands out the
 * direction for others to act on.
 */
#pragma once
// Steers a buyer: the unit vector to its target until it is within about 0.39 units (squared
// distance 0.15), then on to the next path point, or it stands.

#include "engine/core/Ref.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/IDisposable.h"
#include "farm/buyers/IBuyerController.h"

#include <optional>

namespace engine::di {
class Resolver;
}

namespace game {

class BuyerController final : public IBuyerController,
                              public engine::di::IInitializable,
                              public engine::di::ITickable,
                              public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IBuyerController, IActorController, engine::di::IInitializable,
                                              engine::di::ITickable, engine::rx::IDisposable>;

    // Compared with a squared distance, which spares a square root: 0.3 units away gives 0.09 and
    // counts as arrived, 0.5 gives 0.25 and does not.
    static constexpr float StopSqrDistance = 0.15f;

    explicit BuyerController(engine::di::Resolver& resolver);
    explicit BuyerController(engine::Transform& transform) : _transform(&transform) {}

    glm::vec3 Steer() const override { return _steer; }
    engine::rx::ReactiveProperty<bool>& IsMoving() override { return _isMoving; }
    engine::rx::ReactiveProperty<bool>& IsActive() override { return _isActive; }
    // Replaces the target but keeps the path, so a buyer with points left goes on to the next of
    // them after arriving. Call ResetPath first to drop them.
    void MoveTo(glm::vec3 target) override { _target = target; }
    void MoveByPath(const BuyerPath& path) override;
    void ResetPath() override;

    void Initialize() override { _isActive.SetValue(true); }
    void Tick() override;
    void Dispose() override {}

    const std::optional<glm::vec3>& Target() const { return _target; }
    int PathIndex() const { return _pathIndex; }

private:
    engine::Ref<engine::Transform> _transform;
    // Empty means nothing to walk to. Tick then returns without touching _steer, so code that
    // clears the target for good must zero _steer as well.
    std::optional<glm::vec3> _target;
    int _pathIndex = 0;
    BuyerPath _path;
    glm::vec3 _steer{0.0f};
    engine::rx::ReactiveProperty<bool> _isMoving{false};
    engine::rx::ReactiveProperty<bool> _isActive{false};
};

}  // namespace game
