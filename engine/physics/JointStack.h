#pragma once
// A tower of layers that sways as its carrier runs: a kinematic base follows the carrier, and
// each layer is a small rigid body hanging on the one below through a six-axis spring joint
// (x/z position springs, angular springs standing in for a slerp drive, y held at the anchor
// height). Layers collide with nothing, so the tower runs in a world of its own, stepped by its
// owner in the physics step.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {

struct JointLayerSettings {
    float mass = 0.2f;
    float positionSpring = 150.0f;
    float positionDamper = 3.0f;
    float slerpSpring = 60.0f;
    float slerpDamper = 1.5f;
    // Heavier to turn than the box alone, so stiff angular springs stay stable at the fixed step.
    float angularInertia = 0.15f;
    glm::vec3 size{0.3f, 0.15f, 0.3f};
};

class JointStack {
public:
    explicit JointStack(JointLayerSettings settings = {});
    ~JointStack();
    JointStack(const JointStack&) = delete;
    JointStack& operator=(const JointStack&) = delete;

    // Where the carrier holds the tower (read every step; the base moves kinematically there).
    void SetBasePose(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 BasePosition() const;

    // A new layer on top, hung on the previous one (the base for the first) with its anchor at
    // `height` above it; placed at the base's position raised by the current Height.
    int AddLayer(float height);
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    // Sum of the active layers' heights.
    float Height() const;

    // The anchor's height above the body the layer hangs on; wakes the layer.
    void SetConnectedAncorY(int index, float value);
    float LayerHeight(int index) const;
    void SetDrivePositionSpring(int index, float value);
    void SetSlerpDrivePositionSpring(int index, float value);
    // The layer's rest pose becomes the one aligned with the body it hangs on, whatever its
    // current rotation.
    void ResetRotation(int index);
    // Layer i is active exactly when i < count; a layer turning active starts aligned above the
    // one below.
    void SetActiveLayers(int count);
    bool IsActive(int index) const;

    glm::vec3 LayerPosition(int index) const;
    glm::quat LayerRotation(int index) const;

    void Step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    struct Layer;
    std::vector<std::unique_ptr<Layer>> _layers;
    JointLayerSettings _settings;

    void Activate(Layer& layer, bool active);
    void PlaceOnLower(int index);
};

}  // namespace engine
