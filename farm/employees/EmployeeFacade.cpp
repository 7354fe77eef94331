/*
 * Moves the object to its navigation agent's position each frame and turns it smoothly towards the
 * agent's velocity.
 */
#include "farm/employees/EmployeeFacade.h"

#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/nav/NavCrowd.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kTurnRate = 12.0f;
}

void EmployeeFacade::SetStartPosition(glm::vec3 position) {
    _startPosition = position;
    GetTransform().SetPosition(position);
    if (_agent) _agent->Warp(position);
}

void EmployeeFacade::Inject(engine::di::Resolver& r) {
    _agent = r.TryResolve<engine::NavAgent>();
    // SetStartPosition may have run before there was an agent to warp.
    if (_agent) _agent->Warp(_startPosition);
}

void EmployeeFacade::Update() {
    const float dt = GameTime::DeltaTime();
    if (!_agent) return;
    engine::Transform& t = GetTransform();
    t.SetPosition(_agent->Position());
    const glm::vec3 v = _agent->Velocity();
    // Below 0.1 units per second the direction means little, so the old facing is kept.
    if (v.x * v.x + v.z * v.z > 0.01f) {
        const glm::quat heading = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
        // At 60 frames per second this turns 0.2 of the remaining angle; the cap prevents
        // overshoot on long frames.
        t.SetRotation(glm::slerp(t.Rotation(), heading, std::min(1.0f, kTurnRate * dt)));
    }
}

}  // namespace game
