#pragma once
// Turns the thumb joystick into the hero's wanted movement each frame: the stick turned by the
// camera's yaw, the speed of the current avatar, slowed on grass harder than the cutting power,
// handed to the motion view with a look direction and a turning strength.

#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>

namespace game {

class GameProfile;
class IHeroController;
class IHeroMotionView;
struct HeroConfig;

class HeroMotionController final : public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::ITickable>;

    struct Collaborators {
        std::function<glm::vec2()> joystick;   // the on-screen joystick's direction
        std::function<float()> cameraYaw;      // the main camera's yaw, degrees
        std::function<int()> wheelCountValue;  // IGcUpgrade.GetUpgradeValue(WheelCount)
        std::function<int()> power;            // IGcUpgrade.Power
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IHeroController> heroController;
        IHeroMotionView* heroMotionView = nullptr;
        std::shared_ptr<const HeroConfig> heroConfig;
    };

    // What one tick hands to the view.
    struct Output {
        glm::vec3 targetVelocity{0.0f};
        bool setLookDir = false;
        glm::vec3 lookDir{0.0f};
        bool canRotate = false;
        float rotationSpeed01 = 0.0f;
    };

    explicit HeroMotionController(Collaborators collaborators) : _c(std::move(collaborators)) {}

    void Tick() override;

    // The slowdown factor on hard grass: 1 − min((force − power) / 100, 0.87) when the force is
    // above the power, else 1.
    static float StruggleFactor(int grassForce, int power);
    static Output Compute(const glm::vec2& stick, float cameraYaw, float baseSpeed, int grassForce, int power);

private:
    float GetCurrentTargetSpeed() const;

    Collaborators _c;
};

}  // namespace game
