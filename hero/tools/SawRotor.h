#pragma once
// The vehicle's spinning saw: its spin speed follows the rotation-speed upgrade and its blade
// mesh the prong-count upgrade, both through the upgrade's view index.

#include "core/config/ConfigTypes.h"
#include "core/config/EUpgrade.h"

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <memory>

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

class GameProfile;
struct UpgradesConfig;

class SawRotor : public engine::Component {
public:
    struct Collaborators {
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const UpgradesConfig> upgradesConfig;
        std::function<int(EUpgrade, int)> getUpgradeViewIndex;               // IGcUpgrade.GetUpgradeViewIndex
        std::function<std::shared_ptr<engine::Mesh>(const MeshName&)> mesh;  // blade meshes by name
    };

    explicit SawRotor(engine::MeshRenderer* meshFilter) : _meshFilter(meshFilter) {}
    void Construct(Collaborators c) { _c = std::move(c); }

    float RotationSpeed() const { return _rotationSpeed; }  // turns per second

    // Min + clamp(v / (L - 1), 0, 1) * (Max - Min); the minimum when the upgrade has one level.
    static float SpinSpeed(float min, float max, int viewIndex, int levelCount);
    // Blades[min(v / 2, n - 1)], integer division; -1 without blades.
    static int BladeIndex(int viewIndex, int bladeCount);
    // TrimmerBlades[min(floor(n / L * v), n - 1)] in float arithmetic; -1 without blades.
    static int TrimmerBladeIndex(int viewIndex, int bladeCount, int levelCount);

protected:
    // Which upgrades and ranges: the trimmer overrides these.
    virtual EUpgrade SpeedUpgrade() const;
    virtual EUpgrade MeshUpgrade() const;
    virtual float MinHz() const;
    virtual float MaxHz() const;
    virtual int MeshIndex(int viewIndex) const;
    virtual const std::vector<MeshName>* Meshes() const;

    void OnEnable() override;
    // The subscriptions stay (a re-enable makes none); their handlers wait for the next enable.
    void OnDisable() override { _listening = false; }
    void Update() override;

    int LevelCount(EUpgrade type) const;
    Collaborators _c;

private:
    // One upgrade level watched: the property and the subscription to it.
    struct Watch {
        std::weak_ptr<engine::rx::ReactiveProperty<int>> level;
        engine::rx::Disposable subscription;
    };
    void Listen(Watch& watch, EUpgrade type, std::function<void(int)> apply);
    void ApplySpeed(int level);
    void ApplyMesh(int level);

    engine::MeshRenderer* _meshFilter;
    Watch _speed;
    Watch _mesh;
    bool _listening = false;
    float _rotationSpeed = 0.0f;
};

}  // namespace game
