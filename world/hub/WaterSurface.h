#pragma once
// The water plane's look: a wide plane a little below the ground, its colour rippling with slow
// crossing waves and sun streaks, and a lighter band where it meets the land (the island, the
// platform and the bridge, as rectangles). The island controller gives it the world's colours.
// It draws after the meshes (everything else stands above it), so the water under the land
// fails the depth test instead of being shaded and then covered.

#include "world/hub/IslandController.h"

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace game {

class WaterSurface final : public engine::Component {
public:
    static constexpr int kMaxLand = 4;  // shore rectangles the shader takes
    static constexpr float kLevel = -0.35f;
    static constexpr float kSize = 600.0f;

    // Gives the object this component.
    static WaterSurface& Build(engine::GameObject& plane);
    WaterSurface();

    // A rectangle of land (x, z from min to max) whose edges get the shore band; past
    // kMaxLand the first ones stay.
    void AddLand(glm::vec2 min, glm::vec2 max);
    void SetColours(const WaterColours& colours);
    // Where the plane is centred (it moves to the land it was last given).
    void CentreOn(glm::vec2 at);

    const std::shared_ptr<engine::Material>& GetMaterial() const { return _material; }
    const std::vector<glm::vec4>& Land() const { return _land; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    static constexpr int kDrawOrder = 5;  // after the Renderer's meshes, before the UI

private:
    void Draw();

    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<engine::Mesh> _mesh;
    engine::HookHandle _drawHook;
    std::vector<glm::vec4> _land;
};

}  // namespace game
