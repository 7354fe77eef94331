#pragma once
// An employee's work cycle: idle, search every SearchDemandDelay seconds, run to the source, take
// the goods one per tick, push them to the target, hand them over one per tick, and idle again.

#include "core/utils/SimpleFsmBase.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "farm/employees/EEmployeeState.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Animator;
namespace di {
class Resolver;
}
}  // namespace engine

namespace game {

class IEmployeeDemand;
class IEmployeeMover;
class IFarmerBackpack;
struct FarmConfig;

class EmployeeFSM final : public SimpleFsmBase<EEmployeeState>, public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<EmployeeFSM, engine::di::ITickable>;

    struct Collaborators {
        std::shared_ptr<IEmployeeMover> mover;
        engine::Animator* animator = nullptr;
        std::shared_ptr<IEmployeeDemand> demand;
        std::shared_ptr<IFarmerBackpack> backpack;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::function<float()> deltaTime;
    };

    explicit EmployeeFSM(engine::di::Resolver& resolver);
    explicit EmployeeFSM(Collaborators services);

    void Tick() override { SimpleFsmBase::Tick(); }
    float SearchTimer() const { return _searchTimer; }

protected:
    void StateTransitions() override;
    void StateTick() override;

private:
    void Play(const char* state);
    void MovementTick();
    bool Reached(glm::vec3 point) const;

    Collaborators _s;
    std::optional<glm::vec3> _foundedTargetPosition;
    float _searchTimer = 1.0f;
};

}  // namespace game
