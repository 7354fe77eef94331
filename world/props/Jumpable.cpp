/*
 * Makes a prop hop once as a whole, using its own object as the flying body. Awake turns the solid
 * collider off and listens on the trigger; the first accepted contact calls Jump, which swaps the
 * colliders, kicks the body and starts the shrink. _jumped blocks repeats, and _tween is held
 * until the shrink ends or OnDestroy kills it.
 */
#include "world/props/Jumpable.h"

#include "core/utils/Layers.h"
#include "world/props/PropDraws.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Jumpable::Inject(engine::di::Resolver& resolver) {
    if (auto config = resolver.TryResolve<DestructiblesConfig>()) _destructiblesConfig = config;
}

const DestructiblesConfig& Jumpable::Config() const {
    return props::ChooseConfig(_setup.ConfigOverride.get(), _destructiblesConfig.get());
}

engine::Random& Jumpable::Rng() const {
    // The generator is not owned: one passed to SetRandom must outlive its use here.
    return _random ? *_random : engine::Random::Shared();
}

void Jumpable::Awake() {
    if (_setup.Collider != nullptr) _setup.Collider->SetEnabled(false);
    if (_setup.Trigger != nullptr)
        _disposables.Add(_setup.Trigger->OnTriggerEnter.Subscribe([this](engine::Collider* other) {
            // The hero's hay reach is a trigger metres wide: only a body makes a prop hop.
            if (other == nullptr || !other->IsTrigger()) Jump();
        }));
}

void Jumpable::Start() {
    GetGameObject().SetLayer(Layers::Destructibles);
}

void Jumpable::Jump() {
    // The trigger goes off with the first hit, so a prop hops once.
    if (_jumped) return;
    // Set before the colliders are switched, so a contact arriving during the switch cannot start
    // a second hop.
    _jumped = true;
    if (_setup.Trigger != nullptr) _setup.Trigger->SetEnabled(false);
    if (_setup.Collider != nullptr) _setup.Collider->SetEnabled(true);
    GetGameObject().SetLayer(Layers::DestructiblesNoPlayer);

    engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = &GetGameObject().AddComponent<engine::Rigidbody>();

    const DestructiblesConfig& config = Config();
    const glm::vec3 r = props::PlusMinusOne(Rng());
    // Tilts the kick by up to JumpMaxAngle degrees about each axis: with a maximum of 20, a draw
    // of 0.75 becomes 0.5 and then 10 degrees.
    const glm::quat rot(glm::radians(r * config.JumpMaxAngle));
    const float speed = Rng().Range(config.JumpVelocityImpulseRange.x, config.JumpVelocityImpulseRange.y);
    // Draw order is tilt, speed, spin; reordering them changes what a seeded generator produces.
    const glm::vec3 t = props::PlusMinusOne(Rng());
    body->AddForce(rot * glm::vec3(0, 1, 0) * speed, engine::ForceMode::VelocityChange);
    body->SetAngularVelocity(body->AngularVelocity() + t * config.TorqueImpulseMax);

    engine::Transform& transform = GetGameObject().GetTransform();
    // The config's delay holds the prop at full size first, then the whole object scales to zero.
    _tween = engine::tween::DoScale(transform, glm::vec3(0.0f), config.DisappearDuration);
    _tween->SetDelay(config.DisappearDelay);
    _tween->OnComplete([this] {
        _tween.reset();
        GetGameObject().SetActive(false);
    });
    // The effect keeps its parent, as this object stays active until the shrink completes.
    if (_setup.ParticleFx != nullptr) _setup.ParticleFx->Play();
}

engine::Routine Jumpable::SetLayerForSeconds() {
    GetGameObject().SetLayer(Layers::DestructiblesNoPlayer);
    co_await engine::WaitForSeconds(1.0);
    GetGameObject().SetLayer(Layers::Destructibles);
}

void Jumpable::OnDestroy() {
    _disposables.Dispose();
    if (_tween) _tween->Kill();
}

}  // namespace game
