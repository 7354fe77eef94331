/*
 * Applies the game-wide engine settings at startup and pre-warms particle effects by playing each
 * registered one for a frame. Initialize does the work in a fixed order; the effects it creates
 * are destroyed by a routine tied to this object's lifetime.
 */
#include "core/startup/Bootstrap.h"

#include "core/startup/HapticPlugin.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"

#include <glm/gtc/quaternion.hpp>

#include <stdexcept>

namespace game {

namespace {
engine::Transform& ResolveParent(engine::di::Resolver& resolver) {
    return *resolver.ResolveId<engine::Transform>(Bootstrap::ParentId);
}
}  // namespace

// ResolveParent is called twice because a delegating constructor has no place for a local.
Bootstrap::Bootstrap(engine::di::Resolver& resolver)
    : Bootstrap(ResolveParent(resolver).GetApplication(), ResolveParent(resolver), resolver.Resolve<PreInitConfig>(),
                resolver.Resolve<EditorConfig>(), resolver.Resolve<HayConfig>()) {}

Bootstrap::Bootstrap(engine::Application& app, engine::Transform& parent, std::shared_ptr<const PreInitConfig> preInit,
                     std::shared_ptr<const EditorConfig> editor, std::shared_ptr<const HayConfig> hay)
    : _app(app), _parent(parent), _preInit(std::move(preInit)), _editor(std::move(editor)), _hay(std::move(hay)) {
    // Both are dereferenced later without a check, so a missing one fails here.
    if (!_preInit || !_hay) throw std::invalid_argument("Bootstrap needs PreInitConfig and HayConfig");
}

Bootstrap::~Bootstrap() {
    // Comes before the members are destroyed, because the routine started under this lifetime
    // works on _prewarmed.
    _lifetime.Dispose();
}

void Bootstrap::Initialize() {
    _app.GetTime().SetTargetFrameRate(TargetFrameRate);
    engine::Physics::SetGravity(GravityFor(*_hay));
    PrewarmParticles();
    engine::TweenManager::SetCapacity(TweenCapacity, SequenceCapacity);
    HapticPlugin::SetLightPulse(LightPulseDuration, LightPulseAmplitude);
    HapticPlugin::SetEnabled(true);
}

// Uses g = 2h/t², with t the time to the top, half the jump. JumpHeight 2 and JumpTime 1 give 2 *
// 2 / 0.25 = 16 downwards.
glm::vec3 Bootstrap::GravityFor(const HayConfig& hay) {
    const float half = hay.JumpTime / 2.0f;
    // Zero would divide by zero, and squaring would hide a negative time.
    if (half <= 0.0f) throw std::invalid_argument("HayConfig.JumpTime must be above 0");
    return glm::vec3(0.0f, -1.0f, 0.0f) * (2.0f * hay.JumpHeight / (half * half));
}

void Bootstrap::PrewarmParticles() {
    engine::Transform* parent = _parent.Get();
    if (!parent) return;
    for (const auto& name : _preInit->Particles) {
        // Effect prefabs arrive with the subsystems that play them; until one is registered
        // there is nothing to warm.
        if (!_app.Prefabs().Has(name)) {
            engine::Log::Warning("Particle effect '{}' is not a registered prefab; it is not pre-warmed", name);
            continue;
        }
        engine::GameObject& effect = _app.Prefabs().Instantiate(name, *parent);
        // glm takes w first, so this is the identity rotation.
        effect.GetTransform().SetPositionAndRotation(PrewarmPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* particles = effect.GetComponent<engine::ParticleSystem>()) particles->Play();
        _prewarmed.emplace_back(effect);
    }
    // No routine is started when nothing was created.
    if (!_prewarmed.empty()) _app.Routines().Start(_lifetime, DestroyPrewarmedNextFrame());
}

engine::Routine Bootstrap::DestroyPrewarmedNextFrame() {
    // Lets the effects live into the next frame before removal.
    co_await engine::NextFrame();
    for (auto& ref : _prewarmed) {
        // An effect already gone by then gives null and is skipped.
        if (engine::GameObject* effect = ref.Get()) {
            effect->SetActive(false);
            effect->Destroy();
        }
    }
    _prewarmed.clear();
}

}  // namespace game
