#pragma once
// An employee's navigation agent, at the EmployeeSpeed upgrade value in units per second, set at
// start and again after every purchase of it. Points are reached on the ground plane: interact
// points stand at their zone's height.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "farm/employees/IEmployeeMover.h"

#include <memory>

namespace engine {
class NavAgent;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class IGcUpgrade;

class EmployeeMover final : public IEmployeeMover, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IEmployeeMover, engine::di::IInitializable, engine::rx::IDisposable>;

    // The agent brakes to stand at its stopping distance; this much more still counts as there.
    static constexpr float ArrivalSlack = 0.15f;

    explicit EmployeeMover(engine::di::Resolver& resolver);
    EmployeeMover(std::shared_ptr<engine::NavAgent> agent, std::shared_ptr<IGcUpgrade> upgrade);

    float SqrStopDistance() const override { return _sqrStoppingDistance; }
    bool IsDesiredStopped() const override;
    bool IsStopped() const override;
    glm::vec3 Position() const override;
    float Speed() const override;
    void ResetVelocity() override;
    void MoveTo(glm::vec3 position) override;

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

private:
    void ReadSpeed();

    std::shared_ptr<engine::NavAgent> _navMeshAgent;
    std::shared_ptr<IGcUpgrade> _upgrade;
    float _sqrStoppingDistance = 0.0f;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
