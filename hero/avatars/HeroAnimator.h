#pragma once
// Plays the hero body's run and idle: we have no skinned models, so the states "Run" and "Idle"
// and the float "Speed" drive a procedural rig (a bob and lean of the body, a swing of the
// limbs). A state change cross-fades over HeroConfig.TransitionTime seconds.

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class IHeroAvatar;
struct HeroConfig;

class HeroAnimator final : public engine::Component {
public:
    // The body to bob and the limbs to swing (any may be null).
    HeroAnimator(engine::Transform* body, std::vector<engine::Transform*> limbs)
        : _body(body), _limbs(std::move(limbs)) {}
    void Construct(engine::Rigidbody* rigidbody, std::shared_ptr<const HeroConfig> heroConfig,
                   std::shared_ptr<IHeroAvatar> avatar);

    const std::string& State() const { return _state; }
    float Speed() const { return _speed; }
    // 0 at the start of a cross-fade, 1 when it is done.
    float Blend() const { return _blend; }
    int CrossFades() const { return _crossFades; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsMoving() const { return _isMoving; }

    void Step(float dt);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void CrossFade(const std::string& state);

    engine::Transform* _body;
    std::vector<engine::Transform*> _limbs;
    engine::Rigidbody* _rigidbody = nullptr;
    std::shared_ptr<const HeroConfig> _heroConfig;
    std::shared_ptr<IHeroAvatar> _avatar;
    engine::rx::ReactiveProperty<bool> _isMoving{false};
    engine::rx::CompositeDisposable _disposables;
    std::string _state = "Idle";
    float _speed = 0.0f;
    float _blend = 1.0f;
    float _phase = 0.0f;
    int _crossFades = 0;
    glm::vec3 _bodyRest{0.0f};
    bool _restKnown = false;
};

}  // namespace game
