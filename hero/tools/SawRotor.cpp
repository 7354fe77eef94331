/*
 * Spins a saw blade and picks its mesh from two upgrade levels. OnEnable has Listen watch each
 * level; a value goes through ApplySpeed or ApplyMesh, which turn it into a view index and then
 * into turns per second or a mesh. Update rotates the blade at the resulting speed. The
 * collaborators must be set before enabling, or that enable watches nothing.
 */
#include "hero/tools/SawRotor.h"

#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

// Interpolates between the limits: from 2 to 6 with 7 levels, index 3 gives t = 0.5 and a speed of
// 4.
float SawRotor::SpinSpeed(float min, float max, int viewIndex, int levelCount) {
    // A one-level upgrade has no range: the minimum, never 0 / 0.
    float t = levelCount > 1
                  ? std::clamp(static_cast<float>(viewIndex) / static_cast<float>(levelCount - 1), 0.0f, 1.0f)
                  : 0.0f;
    return min + t * (max - min);
}

// Two neighbouring view indexes share a blade: with 3 blades, 0 and 1 give blade 0, 2 and 3 give
// 1, and 4 upwards stays at 2. No blades gives -1.
int SawRotor::BladeIndex(int viewIndex, int bladeCount) {
    if (bladeCount <= 0) return -1;
    return std::clamp(viewIndex / 2, 0, bladeCount - 1);
}

// Spreads the blades over all levels: 3 blades, 10 levels and index 4 give 1.2, so blade 1.
int SawRotor::TrimmerBladeIndex(int viewIndex, int bladeCount, int levelCount) {
    if (bladeCount <= 0) return -1;
    if (levelCount <= 0) return 0;
    float f = static_cast<float>(bladeCount) / static_cast<float>(levelCount) * static_cast<float>(viewIndex);
    return std::clamp(static_cast<int>(std::floor(f)), 0, bladeCount - 1);
}

EUpgrade SawRotor::SpeedUpgrade() const {
    return EUpgrade::RotationSpeed;
}
EUpgrade SawRotor::MeshUpgrade() const {
    return EUpgrade::ProngsCount;
}
float SawRotor::MinHz() const {
    return _c.upgradesConfig ? _c.upgradesConfig->SawRotationSpeedMin_hz : 0.0f;
}
float SawRotor::MaxHz() const {
    return _c.upgradesConfig ? _c.upgradesConfig->SawRotationSpeedMax_hz : 0.0f;
}
int SawRotor::MeshIndex(int viewIndex) const {
    const auto* meshes = Meshes();
    return BladeIndex(viewIndex, meshes ? static_cast<int>(meshes->size()) : 0);
}
const std::vector<MeshName>* SawRotor::Meshes() const {
    return _c.upgradesConfig ? &_c.upgradesConfig->Blades : nullptr;
}

// An unknown upgrade counts as 0 levels, which SpinSpeed answers with the minimum speed.
int SawRotor::LevelCount(EUpgrade type) const {
    if (!_c.upgradesConfig) return 0;
    auto it = _c.upgradesConfig->Upgrades.find(type);
    return it == _c.upgradesConfig->Upgrades.end() ? 0 : static_cast<int>(it->second.Levels.size());
}

void SawRotor::OnEnable() {
    // Set before Listen, because a subscription may replay its value at once and the callback
    // drops values while this is false.
    _listening = true;
    if (!_c.gameProfile || !_c.getUpgradeViewIndex) {
        _speed = {};
        _mesh = {};
        return;
    }
    // Each level is watched once and kept through disables; enabling applies the current level,
    // as a fresh subscription's replay would.
    Listen(_speed, SpeedUpgrade(), [this](int level) { ApplySpeed(level); });
    Listen(_mesh, MeshUpgrade(), [this](int level) { ApplyMesh(level); });
}

void SawRotor::Listen(Watch& watch, EUpgrade type, std::function<void(int)> apply) {
    auto& upgrades = _c.gameProfile->Upgrades;
    auto it = upgrades.find(type);
    const std::shared_ptr<engine::rx::ReactiveProperty<int>> level = it != upgrades.end() ? it->second : nullptr;
    if (!level) {
        watch = {};
        return;
    }
    // The same level is still watched, so its value is applied by hand instead of subscribing
    // twice. A different or expired level falls through to a new subscription.
    if (watch.level.lock() == level) {
        if (level->HasValue()) apply(level->Value());
        return;
    }
    // The old subscription ends first, so a replaced level can no longer change this saw.
    watch.subscription.Dispose();
    watch.level = level;
    watch.subscription = level->Subscribe([this, apply = std::move(apply)](int value) {
        if (_listening) apply(value);
    });
}

void SawRotor::ApplySpeed(int level) {
    int v = _c.getUpgradeViewIndex(SpeedUpgrade(), level);
    _rotationSpeed = SpinSpeed(MinHz(), MaxHz(), v, LevelCount(SpeedUpgrade()));
}

void SawRotor::ApplyMesh(int level) {
    const auto* meshes = Meshes();
    int index = MeshIndex(_c.getUpgradeViewIndex(MeshUpgrade(), level));
    // The index is -1 when there are no blades, so it must be checked before it is used below.
    if (index < 0 || !meshes || !_meshFilter || !_c.mesh) return;
    // When the lookup gives no mesh, the present one stays.
    if (auto mesh = _c.mesh((*meshes)[index])) _meshFilter->SetMesh(mesh);
}

void SawRotor::Update() {
    if (!_meshFilter) return;
    float dt = GetApplication().GetTime().DeltaTime();
    engine::Transform& blade = _meshFilter->GetTransform();
    // The speed is in turns per second: 2 over a 0.01 s frame gives 7.2 degrees.
    float degrees = _rotationSpeed * 360.0f * dt;
    // Multiplying on the right turns the blade about its own y axis, so a tilted blade spins in
    // its own plane.
    blade.SetLocalRotation(blade.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace game
