#pragma once
// Builds the platform scene's camera rig: the platform, upgrade-and-shop and island virtual
// cameras at their angles, and the CameraController that drives them. Our scene data: the
// angles, distances, damping and look-ahead below.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class IBuildingsZone;

class CameraRigPrefab {
public:
    static constexpr const char* Name = "CameraRig";
    // The island camera's own priority; the rig raises the others above it when they apply.
    static constexpr int IslandPriority = 5;

    static engine::GameObject& Build(engine::Scene& scene, IBuildingsZone* platformZone = nullptr);
};

}  // namespace game
