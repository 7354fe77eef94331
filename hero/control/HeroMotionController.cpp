/*
 * Each tick reads the inputs, has the static Compute turn them into an Output without touching any
 * state, and passes that to the motion view. An unset collaborator counts as zero input, and
 * without a view the tick does nothing.
 */
#include "hero/control/HeroMotionController.h"

#include "core/config/HeroConfig.h"
#include "core/profile/GameProfile.h"
#include "core/utils/ExtensionMethods.h"
#include "hero/control/IHeroController.h"
#include "hero/control/IHeroMotionView.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

float HeroMotionController::StruggleFactor(int grassForce, int power) {
    if (grassForce <= 0) return 1.0f;
    // In 64 bits: an infinite power (the largest int) must not wrap around.
    float c = static_cast<float>(static_cast<long long>(grassForce) - static_cast<long long>(power)) / 100.0f;
    if (c < 0.0f) return 1.0f;
    // Capped so the hero keeps at least 13% of its speed: force 150 against power 100 gives 0.5,
    // force 300 gives 0.13 instead of a negative factor.
    return 1.0f - std::min(c, 0.87f);
}

HeroMotionController::Output HeroMotionController::Compute(const glm::vec2& stick, float cameraYaw, float baseSpeed,
                                                           int grassForce, int power) {
    Output out;
    glm::quat yaw = glm::angleAxis(glm::radians(cameraYaw), glm::vec3(0, 1, 0));
    glm::vec3 v = yaw * x0y(stick);
    float m = glm::length(v);
    // A centred stick has no direction, and dividing by its near-zero length would give NaN or a
    // wild vector.
    glm::vec3 d = m > 0.00001f ? v / m : glm::vec3(0.0f);
    float s = baseSpeed * StruggleFactor(grassForce, power);
    // Speed follows the stick's tilt: half tilt gives half of s.
    out.targetVelocity = d * (m * s);
    out.setLookDir = m > 0.1f;
    out.lookDir = d;
    out.canRotate = m > 0.1f;
    out.rotationSpeed01 = m;
    return out;
}

float HeroMotionController::GetCurrentTargetSpeed() const {
    bool driver = _c.gameProfile && _c.gameProfile->AcitveAvatar.Value() == EAvatar::Driver;
    if (driver) return static_cast<float>(_c.wheelCountValue ? _c.wheelCountValue() : 0);
    return _c.heroConfig ? _c.heroConfig->StickmanSpeed : 0.0f;
}

void HeroMotionController::Tick() {
    if (!_c.heroMotionView) return;
    glm::vec2 stick = _c.joystick ? _c.joystick() : glm::vec2(0.0f);
    float yaw = _c.cameraYaw ? _c.cameraYaw() : 0.0f;
    int force = _c.heroController ? _c.heroController->GrassForce() : 0;
    int power = _c.power ? _c.power() : 0;
    Output out = Compute(stick, yaw, GetCurrentTargetSpeed() / 100.0f, force, power);
    _c.heroMotionView->SetTargetVelocity(out.targetVelocity);
    // Below a tilt of 0.1 the view keeps its last facing, so letting go of the stick does not
    // swing the hero round.
    if (out.setLookDir) _c.heroMotionView->SetTargetLookDir(out.lookDir);
    _c.heroMotionView->SetCanRotate(out.canRotate);
    _c.heroMotionView->SetRotationSpeed_01(out.rotationSpeed01);
}

}  // namespace game
