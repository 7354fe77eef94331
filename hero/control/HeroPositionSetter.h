#pragma once
// Puts the hero back on its start point at every island travel and makes the cameras cut
// instead of sweeping across the world.

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Rigidbody;
}

namespace game {

class ICameraController;

class HeroPositionSetter final : public engine::Component {
public:
    explicit HeroPositionSetter(engine::Rigidbody* rigidbody) : _rigidbody(rigidbody) {}
    // The level flow's OnTravel.
    void Construct(ICameraController* cameraController, engine::rx::Observable<int> onTravel) {
        _cameraController = cameraController;
        _onTravel = std::move(onTravel);
    }
    void Begin();

protected:
    void Start() override { Begin(); }
    void OnDestroy() override { _disposables.Dispose(); }

private:
    engine::Rigidbody* _rigidbody;
    ICameraController* _cameraController = nullptr;
    engine::rx::Observable<int> _onTravel;
    engine::rx::CompositeDisposable _disposables;
    glm::vec3 _defaultPosition{0.0f};
    glm::quat _defaultRotation{1, 0, 0, 0};
};

}  // namespace game
