/*
 * Moves an animal between idling, wandering, walking to its feed point and eating.
 * StateTransitions picks the next state from a pending feed request, the idle timer or the mover
 * having stopped. The enter handlers then give the mover its destination and start the matching
 * animation, while StateTick runs the idle countdown and the alignment at the feed point.
 */
#include "farm/animals/AnimalFSM.h"

#include "core/config/FarmConfig.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

namespace game {

// The actions reach pure virtuals through this, so no transition may run until the derived object
// is built.
AnimalFSMBase::AnimalFSMBase() : SimpleFsmBase<EAnimalState>(EAnimalState::None) {
    AddOnEnterAction(EAnimalState::Idle, [this] { OnEnter_Idle(); });
    AddOnEnterAction(EAnimalState::FreeMove, [this] { OnEnter_FreeMove(); });
    AddOnEnterAction(EAnimalState::MoveToFeed, [this] { OnEnter_MoveToFeed(); });
    AddOnEnterAction(EAnimalState::Eat, [this] { OnEnter_Eat(); });
}

AnimalFSM::AnimalFSM(IAnimalMover& mover, IAnimalAnimator& animator, std::shared_ptr<const FarmConfig> config,
                     PointSampler sampler, DeltaTime deltaTime, engine::Random& random)
    : _mover(mover),
      _animalAnimator(animator),
      _config(std::move(config)),
      _sampler(std::move(sampler)),
      _deltaTime(std::move(deltaTime)),
      _random(random) {}

void AnimalFSM::Init(const AnimalWalkArea& walkArea, const engine::Transform* feedPoint) {
    _walkArea = walkArea;
    _feedPoint = feedPoint;
}

void AnimalFSM::SetFeedTimeState(bool state) {
    const EAnimalState target = state ? EAnimalState::MoveToFeed : EAnimalState::Idle;
    if (State() != target) _stateToTransition = target;
}

glm::vec3 AnimalFSM::FeedPosition() const {
    // With no feed point the world origin becomes the destination.
    return _feedPoint ? _feedPoint->Position() : glm::vec3(0.0f);
}

void AnimalFSM::StateTransitions() {
    // A feed request outranks the state's own rules. It is cleared before the transition so it
    // fires once, and the return keeps this call to a single transition.
    if (_stateToTransition != EAnimalState::None && _stateToTransition != State()) {
        const EAnimalState next = _stateToTransition;
        _stateToTransition = EAnimalState::None;
        Transition(next);
        return;
    }
    switch (State()) {
        case EAnimalState::None:
            Transition(EAnimalState::Idle);
            break;
        case EAnimalState::Idle:
            if (_idleTimer < 0.0f) Transition(EAnimalState::FreeMove);
            break;
        case EAnimalState::FreeMove:
            if (_mover.IsDesiredStopped()) Transition(EAnimalState::Idle);
            break;
        case EAnimalState::MoveToFeed: {
            const glm::vec3 d = _mover.Position() - FeedPosition();
            // Standing still is not arrival: an agent may want no movement while far from the feed
            // point, so the distance must agree. With a stop distance of 0.5, being 0.4 away
            // passes (0.16 < 0.25) and 0.6 does not.
            if (_mover.IsDesiredStopped() && glm::dot(d, d) < _mover.SqrStopDistance()) Transition(EAnimalState::Eat);
            break;
        }
        // Only a pending request ends eating.
        case EAnimalState::Eat:
            break;
    }
}

void AnimalFSM::StateTick() {
    if (State() == EAnimalState::Eat && _feedPoint) _mover.AlignWith(*_feedPoint);
    if (State() == EAnimalState::Idle) _idleTimer -= _deltaTime();
}

void AnimalFSM::OnEnter_Idle() {
    _idleTimer = _random.Range(_config->AnimalIdleDuration.x, _config->AnimalIdleDuration.y);
    _animalAnimator.PlayIdle();
}

void AnimalFSM::OnEnter_FreeMove() {
    _mover.CloseToTargetState(false);
    _mover.MoveTo(RandomPoint());
    _animalAnimator.PlayWalk();
}

void AnimalFSM::OnEnter_MoveToFeed() {
    // Set before moving, because it also changes the squared distance that the arrival test
    // compares against.
    _mover.CloseToTargetState(true);
    _mover.MoveTo(FeedPosition());
    _animalAnimator.PlayWalk();
}

void AnimalFSM::OnEnter_Eat() {
    _animalAnimator.PlayEat();
}

// The area's y axis is world z: min (2, 4) and size (6, 3) give x from 2 to 8 and z from 4 to 7. A
// hit may lie up to kSampleDistance from its candidate, so slightly outside the area. If every try
// fails, or there is no sampler, the area's centre is returned without being sampled.
glm::vec3 AnimalFSM::RandomPoint() const {
    for (int i = 0; i < NumberOfTrySearchRandomPoint; ++i) {
        const glm::vec3 candidate(_random.Range(_walkArea.min.x, _walkArea.min.x + _walkArea.size.x), 0.0f,
                                  _random.Range(_walkArea.min.y, _walkArea.min.y + _walkArea.size.y));
        if (auto hit = _sampler ? _sampler(candidate, kSampleDistance) : std::nullopt) return *hit;
    }
    const glm::vec2 c = _walkArea.Center();
    return {c.x, 0.0f, c.y};
}

}  // namespace game
