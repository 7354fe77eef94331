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

float SawRotor::SpinSpeed(float min, float max, int viewIndex, int levelCount) {
    // A one-level upgrade has no range: the minimum, never 0 / 0.
    float t = levelCount > 1
                  ? std::clamp(static_cast<float>(viewIndex) / static_cast<float>(levelCount - 1), 0.0f, 1.0f)
                  : 0.0f;
    return min + t * (max - min);
}

int SawRotor::BladeIndex(int viewIndex, int bladeCount) {
    if (bladeCount <= 0) return -1;
    return std::clamp(viewIndex / 2, 0, bladeCount - 1);
}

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

int SawRotor::LevelCount(EUpgrade type) const {
    if (!_c.upgradesConfig) return 0;
    auto it = _c.upgradesConfig->Upgrades.find(type);
    return it == _c.upgradesConfig->Upgrades.end() ? 0 : static_cast<int>(it->second.Levels.size());
}

void SawRotor::OnEnable() {
    if (!_c.gameProfile || !_c.getUpgradeViewIndex) return;
    auto& upgrades = _c.gameProfile->Upgrades;
    if (auto it = upgrades.find(SpeedUpgrade()); it != upgrades.end() && it->second)
        it->second
            ->Subscribe([this](int level) {
                int v = _c.getUpgradeViewIndex(SpeedUpgrade(), level);
                _rotationSpeed = SpinSpeed(MinHz(), MaxHz(), v, LevelCount(SpeedUpgrade()));
            })
            .AddTo(_enabledDisposables);
    if (auto it = upgrades.find(MeshUpgrade()); it != upgrades.end() && it->second)
        it->second
            ->Subscribe([this](int level) {
                const auto* meshes = Meshes();
                int index = MeshIndex(_c.getUpgradeViewIndex(MeshUpgrade(), level));
                if (index < 0 || !meshes || !_meshFilter || !_c.mesh) return;
                if (auto mesh = _c.mesh((*meshes)[index])) _meshFilter->SetMesh(mesh);
            })
            .AddTo(_enabledDisposables);
}

void SawRotor::Update() {
    if (!_meshFilter) return;
    float dt = GetApplication().GetTime().DeltaTime();
    engine::Transform& blade = _meshFilter->GetTransform();
    float degrees = _rotationSpeed * 360.0f * dt;
    blade.SetLocalRotation(blade.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace game
