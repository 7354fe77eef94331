/*
 * Saves the pose the object has in Begin and restores it on each travel event. Construct must come
 * first, because Begin subscribes to whatever observable is stored by then.
 */
#include "hero/control/HeroPositionSetter.h"

#include "world/camera/ICameraController.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void HeroPositionSetter::Begin() {
    _defaultPosition = GetTransform().Position();
    _defaultRotation = GetTransform().Rotation();
    _onTravel
        .Subscribe([this] {
            if (_rigidbody) {
                _rigidbody->SetPosition(_defaultPosition);
                _rigidbody->SetRotation(_defaultRotation);
                // Without this the hero would carry its old speed away from the start point.
                _rigidbody->SetVelocity(glm::vec3(0.0f));
            } else {
                GetTransform().SetPositionAndRotation(_defaultPosition, _defaultRotation);
            }
            if (_cameraController) _cameraController->SetPrevStateInvalid();
        })
        .AddTo(_disposables);
}

}  // namespace game
