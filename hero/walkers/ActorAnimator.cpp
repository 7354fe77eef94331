/*
 * Stands between a character's animator handler and its users. Root-motion velocity is raised
 * again through this object's own command, while speed rate, reset and named states go to the
 * animator. Forwarding begins with Initialize and ends with Dispose.
 */
#include "hero/walkers/ActorAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/di/Resolver.h"
#include "hero/walkers/ActorAnimatorHandler.h"

namespace game {

namespace {

engine::Animator* AnimatorOf(const std::shared_ptr<IActorAnimatorHandler>& handler) {
    // Only the concrete handler exposes an animator; with another implementation, or none, the
    // result is null and the animator calls do nothing.
    auto* own = dynamic_cast<ActorAnimatorHandler*>(handler.get());
    return own ? &own->Animator() : nullptr;
}

}  // namespace

ActorAnimator::ActorAnimator(engine::di::Resolver& r) : ActorAnimator(r.Resolve<IActorAnimatorHandler>(), nullptr) {}

// _handler is declared before _animator, so it is already filled when AnimatorOf reads it.
ActorAnimator::ActorAnimator(std::shared_ptr<IActorAnimatorHandler> handler, engine::Animator* animator)
    : _handler(std::move(handler)), _animator(animator ? animator : AnimatorOf(_handler)) {
    // The parameters it writes get their entries now, holding what they read already, so a pooled
    // walker's first reset writes into them instead of adding them.
    if (_animator)
        for (const char* name : {"SpeedRate", "Speed"}) _animator->SetFloat(name, _animator->GetFloat(name));
}

void ActorAnimator::Initialize() {
    if (!_handler) return;
    _subscriptions.Add(
        _handler->OnVelocityChange().Subscribe([this](const glm::vec3& v) { _onVelocityChange.Execute(v); }));
    _subscriptions.Add(_handler->OnStart().Subscribe([this](const engine::rx::Unit&) { Reset(); }));
}

void ActorAnimator::SetSpeedRate(float value) {
    // A rate sent before the animator is initialized is dropped, not stored.
    if (!_animator || !_animator->IsInitialized()) return;
    _animator->SetFloat("SpeedRate", value);
}

void ActorAnimator::Reset() {
    SetSpeedRate(0.0f);
    if (_animator && _animator->IsInitialized()) _animator->SetFloat("Speed", MoveAnimationSpeed);
}

void ActorAnimator::Play(const std::string& name) {
    if (_animator) _animator->Play(name);
}

}  // namespace game
