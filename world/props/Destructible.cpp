/*
 * Turns a contact with a trigger collider into a burst that runs once. Awake subscribes OnEnter to
 * the triggers, while Start sizes the scale list and hooks the delayed shrink to _onDestroy.
 * OnEnter sets _isDead, passes the parts to Burst and fires _onDestroy, whose delay leads to
 * StartShrink. The first-frame routine also reads _isDead, and both tweens are kept so that
 * OnDestroy can stop them.
 */
#include "world/props/Destructible.h"

#include "core/utils/Layers.h"
#include "world/props/PropDraws.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

#include <glm/geometric.hpp>

namespace game {

namespace {

// Centre of the part's drawn bounds in world space.
glm::vec3 BoundsCentre(const engine::MeshRenderer& part) {
    const engine::Transform& t = part.GetGameObject().GetTransform();
    if (!part.GetMesh()) return t.Position();
    const engine::Mesh& mesh = *part.GetMesh();
    return t.TransformPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f);
}

// The list is taken by value so it lives in the coroutine across the wait; dead is a pointer so
// the flag is read after the wait, not at the start.
engine::Routine DeactivateNextFrame(std::vector<engine::GameObject*> objects, const bool* dead) {
    co_await engine::NextFrame();
    // A burst in the first frame keeps its flying parts.
    if (*dead) co_return;
    for (engine::GameObject* object : objects) object->SetActive(false);
}

}  // namespace

void Destructible::Inject(engine::di::Resolver& resolver) {
    // A failed lookup keeps whatever SetConfig stored.
    if (auto config = resolver.TryResolve<DestructiblesConfig>()) _destructiblesConfig = config;
}

const DestructiblesConfig& Destructible::Config() const {
    return props::ChooseConfig(_setup.ConfigOverride.get(), _destructiblesConfig.get());
}

engine::Random& Destructible::Rng() const {
    return _random ? *_random : engine::Random::Shared();
}

void Destructible::Awake() {
    // Hooks the triggers present at this moment; one added later is not heard.
    for (engine::Collider* collider : GetGameObject().GetComponents<engine::Collider>()) {
        if (!collider->IsTrigger()) continue;
        _disposables.Add(collider->OnTriggerEnter.Subscribe([this](engine::Collider* other) { OnEnter(other); }));
    }
}

void Destructible::Start() {
    if (!_setup.Player) GetGameObject().SetLayer(Layers::Destructibles);
    // Same length as Parts, because the shrink tween indexes both with one i.
    _partsScales.assign(_setup.Parts.size(), glm::vec3(1.0f));
    if (!_setup.Flower) {
        std::vector<engine::GameObject*> shown;
        for (engine::MeshRenderer* part : _setup.Parts) {
            // A part on the prop's own object is skipped: hiding it next frame would hide the
            // whole prop.
            if (part == nullptr || &part->GetGameObject() == &GetGameObject()) continue;
            part->GetGameObject().SetActive(true);
            shown.push_back(&part->GetGameObject());
        }
        StartRoutine(DeactivateNextFrame(std::move(shown), &_isDead));
    }
    // Only the first burst counts; the delay is a tween so it runs while this object is hidden.
    _disposables.Add(_onDestroy.Subscribe([this] {
        // _delay is not cleared after it runs, so it also marks the burst as counted.
        if (_delay) return;
        _delay = engine::tween::DelayedCall(Config().DisappearDelay, [this] { StartShrink(); });
    }));
}

void Destructible::OnEnter(engine::Collider* other) {
    // The hero's hay reach is a trigger metres wide: only a body bursts a prop.
    if (other != nullptr && other->IsTrigger()) return;
    if (_isDead || _setup.Player) return;
    // Set before the parts move, so a further contact returns above.
    _isDead = true;
    for (engine::MeshRenderer* part : _setup.Parts)
        if (part != nullptr) Burst(*part);
    _onDestroy.Execute();
    // Comes after Burst has moved the parts out from under this object; otherwise they would
    // vanish with it.
    if (!_setup.Flower) GetGameObject().SetActive(false);
    if (_setup.FxDestroyed != nullptr) {
        _setup.FxDestroyed->GetGameObject().GetTransform().SetParent(nullptr, true);
        _setup.FxDestroyed->Play();
    }
}

void Destructible::Burst(engine::MeshRenderer& part) {
    engine::GameObject& object = part.GetGameObject();
    object.SetActive(true);
    object.GetTransform().SetParent(GetGameObject().GetTransform().Parent(), true);

    std::vector<glm::vec3> points;
    if (part.GetMesh())
        for (const engine::Vertex& v : part.GetMesh()->Vertices()) points.push_back(v.position);
    // An existing hull is refitted rather than doubled.
    if (auto* hull = object.GetComponent<engine::MeshCollider>())
        hull->SetPoints(std::move(points));
    else
        object.AddComponent<engine::MeshCollider>(std::move(points));
    object.SetLayer(Layers::DestructiblesNoPlayer);

    engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = &object.AddComponent<engine::Rigidbody>();

    const DestructiblesConfig& config = Config();
    // Outward from the prop's origin: a centre at (-0.36, 0.4, 0) from it gives about (-0.67,
    // 0.74, 0). A centre on the origin has no direction, so it gets zero and just the upward
    // addon.
    glm::vec3 dir = BoundsCentre(part) - GetGameObject().GetTransform().Position();
    dir = glm::length(dir) < 1e-5f ? glm::vec3(0.0f) : glm::normalize(dir);
    const float speed = Rng().Range(config.VelocityImpulseRange.x, config.VelocityImpulseRange.y);
    body->AddForce(dir * speed + glm::vec3(0, 1, 0) * config.VelocityUpAddon, engine::ForceMode::VelocityChange);
    // Each axis gains between -TorqueImpulseMax and +TorqueImpulseMax; a draw of 0.75 gives half
    // the maximum. Speed is drawn before spin, so swapping them changes a seeded run.
    body->SetAngularVelocity(body->AngularVelocity() + props::PlusMinusOne(Rng()) * config.TorqueImpulseMax);
}

void Destructible::StartShrink() {
    // Read here rather than in Start, since the change of parent in Burst can alter local scales.
    for (size_t i = 0; i < _setup.Parts.size() && i < _partsScales.size(); ++i)
        if (_setup.Parts[i] != nullptr) _partsScales[i] = _setup.Parts[i]->GetGameObject().GetTransform().LocalScale();
    _scaleDownTween = engine::tween::DoValue(1.0f, 0.0f, Config().DisappearDuration, [this](float value) {
        for (size_t i = 0; i < _setup.Parts.size(); ++i)
            if (_setup.Parts[i] != nullptr)
                _setup.Parts[i]->GetGameObject().GetTransform().SetLocalScale(_partsScales[i] * value);
    });
    _scaleDownTween->OnComplete([this] {
        _scaleDownTween.reset();
        for (engine::MeshRenderer* part : _setup.Parts)
            if (part != nullptr) part->GetGameObject().SetActive(false);
    });
}

void Destructible::OnDestroy() {
    // The subscriptions and tweens capture this, so they must end with the component.
    _disposables.Dispose();
    if (_delay) _delay->Kill();
    if (_scaleDownTween) _scaleDownTween->Kill();
}

}  // namespace game
