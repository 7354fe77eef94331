/*
 * Runs one animal's frame: the state machine steers the crowd agent, the animator advances, and
 * the transform then follows the agent before the model is posed. The agent owns the position.
 * Rotation goes both ways: while walking the transform turns and the agent copies it, while eating
 * the transform copies the agent.
 */
#include "farm/animals/AnimalFacade.h"

#include "core/utils/GameTime.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/nav/NavCrowd.h"
#include "farm/animals/AnimalFSM.h"
#include "farm/animals/AnimalMover.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

namespace {
constexpr float kTurnRate = 10.0f;  // how fast a walking animal turns to its heading, per second
// Below this speed the velocity's direction is too unsteady to face, so the animal keeps its
// heading.
constexpr float kFacingSpeed = 0.05f;
}  // namespace

void AnimalFacade::Inject(engine::di::Resolver& resolver) {
    // Both pointers must lead to the same machine: feed requests go through the interface, while
    // Update ticks the concrete type.
    _fsm = resolver.Resolve<IAnimalFSM>();
    _machine = resolver.Resolve<AnimalFSM>();
    _animalAnimator = resolver.Resolve<AnimalAnimator>();
    _animator = resolver.Resolve<engine::Animator>();
    _agent = resolver.Resolve<engine::NavAgent>();
}

bool AnimalFacade::IsAcitve() const {
    return GetGameObject().ActiveSelf();
}

void AnimalFacade::ActivateAnimal(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) {
    // The machine gets its area and feed point before the object becomes active, so no Update runs
    // without them.
    if (_fsm) _fsm->Init(walkArea, feedPoint);
    // The agent joins the crowd where the animal stands only now: hidden animals block nobody.
    if (_agent) _agent->Warp(GetTransform().Position());
    _yaw = glm::degrees(glm::eulerAngles(GetTransform().Rotation()).y);
    GetGameObject().SetActive(true);
}

void AnimalFacade::SetFeedTimeState(bool state) {
    if (_fsm) _fsm->SetFeedTimeState(state);
}

EAnimalState AnimalFacade::State() const {
    return _machine ? _machine->State() : EAnimalState::None;
}

void AnimalFacade::Update() {
    if (!_machine || !_agent) return;
    const float dt = GameTime::DeltaTime();
    _machine->Tick();
    _animalAnimator->Tick();
    _animator->Update(dt);
    engine::Transform& t = GetTransform();
    t.SetPosition(_agent->Position());
    const glm::vec3 v = _agent->Velocity();
    if (_machine->State() == EAnimalState::Eat) {
        t.SetRotation(_agent->Rotation());
    } else if (v.x * v.x + v.z * v.z > kFacingSpeed * kFacingSpeed) {
        const glm::quat heading = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
        // The share of the remaining turn made this frame: 0.2 at a dt of 0.02. The cap at 1 stops
        // a frame longer than 0.1 s from overshooting.
        const glm::quat turned = glm::slerp(t.Rotation(), heading, std::min(1.0f, kTurnRate * dt));
        t.SetRotation(turned);
        // Handed back so that an animal with no feed point to align with starts eating in the
        // heading it walked in.
        _agent->SetRotation(turned);
    }
    Pose();
}

// Each motion is scaled by its state's weight, so a cross-fade blends the poses.
void AnimalFacade::Pose() {
    const float walk = _animator->Weight("Walk");
    const float eat = _animator->Weight("Eat");
    const float idle = _animator->Weight("Idle");
    if (engine::Transform* head = _rig.head.Get()) {
        float dip = _rig.headDip * eat;
        if (_rig.pecksPerSecond > 0.0f)
            dip *= 0.5f + 0.5f * std::sin(_animator->Phase("Eat") * _rig.pecksPerSecond * 6.2831853f);
        dip += 6.0f * idle * std::sin(_animator->Phase("Idle") * 2.0f);
        head->SetLocalEulerAngles({dip, 0, 0});
    }
    const float swing = _rig.stride * walk * std::sin(_animator->Phase("Walk") * 9.0f);
    // Odd and even legs swing in opposite directions, and a missing leg still keeps its place in
    // the alternation.
    for (std::size_t i = 0; i < _rig.legs.size(); ++i)
        if (engine::Transform* leg = _rig.legs[i].Get()) leg->SetLocalEulerAngles({(i % 2 ? swing : -swing), 0, 0});
}

}  // namespace game
