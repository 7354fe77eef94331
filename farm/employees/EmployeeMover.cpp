/*
 * Wraps the navigation agent for EmployeeFSM: it passes on destinations and reports position,
 * speed and whether the agent has stopped. The arrival distance is worked out once in the
 * constructor, while the speed is read in Initialize and again when its upgrade is bought.
 */
#include "farm/employees/EmployeeMover.h"

#include "core/config/EUpgrade.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/di/Resolver.h"
#include "engine/nav/NavCrowd.h"

#include <glm/geometric.hpp>

namespace game {

EmployeeMover::EmployeeMover(engine::di::Resolver& r)
    : EmployeeMover(r.Resolve<engine::NavAgent>(), r.Resolve<IGcUpgrade>()) {}

EmployeeMover::EmployeeMover(std::shared_ptr<engine::NavAgent> agent, std::shared_ptr<IGcUpgrade> upgrade)
    : _navMeshAgent(std::move(agent)), _upgrade(std::move(upgrade)) {
    // A stopping distance of 0.5 gives a reach of 0.65 and a square of 0.4225, which callers
    // compare without a square root.
    const float reach = _navMeshAgent->StoppingDistance() + ArrivalSlack;
    _sqrStoppingDistance = reach * reach;
}

void EmployeeMover::Initialize() {
    ReadSpeed();
    if (_upgrade)
        _subscriptions.Add(_upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
            if (bought.second == EUpgrade::EmployeeSpeed) ReadSpeed();
        }));
}

void EmployeeMover::ReadSpeed() {
    if (_upgrade) _navMeshAgent->SetSpeed(static_cast<float>(_upgrade->GetUpgradeValue(EUpgrade::EmployeeSpeed)));
}

bool EmployeeMover::IsDesiredStopped() const {
    const glm::vec3 v = _navMeshAgent->DesiredVelocity();
    // Squared length, so the limit is a speed of 0.00001 units per second.
    return glm::dot(v, v) < 1e-10f;
}

// Tests the actual velocity, where IsDesiredStopped tests the one the agent is steering for.
bool EmployeeMover::IsStopped() const {
    const glm::vec3 v = _navMeshAgent->Velocity();
    return glm::dot(v, v) < 1e-10f;
}

glm::vec3 EmployeeMover::Position() const {
    return _navMeshAgent->Position();
}

float EmployeeMover::Speed() const {
    return glm::length(_navMeshAgent->Velocity());
}

void EmployeeMover::ResetVelocity() {
    // Drops the path so that the agent has nowhere left to steer.
    _navMeshAgent->ResetPath();
}

void EmployeeMover::MoveTo(glm::vec3 position) {
    _navMeshAgent->SetDestination(position);
}

}  // namespace game
