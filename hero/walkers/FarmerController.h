#pragma once
// The standalone farmer's steering: the on-screen stick turned by the main camera's yaw.

#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "hero/walkers/IActorController.h"

#include <glm/vec2.hpp>

#include <functional>

namespace game {

class FarmerController final : public IActorController, public engine::di::ITickable {
public:
    using Interfaces = engine::di::Interfaces<IActorController, engine::di::ITickable>;

    // The stick's direction and the camera's yaw in degrees (either may be empty: none, 0).
    FarmerController(std::function<glm::vec2()> joystick, std::function<float()> cameraYaw)
        : _joystick(std::move(joystick)), _cameraYaw(std::move(cameraYaw)) {}

    glm::vec3 Steer() const override { return _steer; }
    engine::rx::ReactiveProperty<bool>& IsMoving() override { return _isMoving; }
    engine::rx::ReactiveProperty<bool>& IsActive() override { return _isActive; }

    void Tick() override;

private:
    std::function<glm::vec2()> _joystick;
    std::function<float()> _cameraYaw;
    glm::vec3 _steer{0.0f};
    engine::rx::ReactiveProperty<bool> _isMoving{false};
    engine::rx::ReactiveProperty<bool> _isActive{false};
};

}  // namespace game
