#pragma once
// Draws many copies of one mesh in a single instanced draw: each instance's matrix is taken
// relative to the GameObject's transform, with its own colour, and a property block may lay
// per-renderer values (a 3D texture, say) over the shared material. While active and enabled it
// draws in the render stage after the Renderer's pass (order kDrawOrder), on the null device too,
// unless the renderer's drawing is off.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshInstance.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <span>
#include <vector>

namespace engine {

class IGraphicsDevice;
class Material;
class Mesh;

class InstancedMeshRenderer : public Component {
public:
    static constexpr int kDrawOrder = 10;

    InstancedMeshRenderer() = default;
    InstancedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    MaterialPropertyBlock& PropertyBlock() { return _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    // The owner refills these as often as they change; kept between frames.
    std::vector<MeshInstance>& Instances() { return _instances; }
    const std::vector<MeshInstance>& Instances() const { return _instances; }

    // The world box round every instance's mesh; false without a mesh or instances.
    bool WorldBounds(glm::vec3& lo, glm::vec3& hi) const;

    // Called by the hook; public so tests can draw without a frame.
    void Draw();
    // Called by the Renderer's shadow pass; draws nothing when the material casts no shadow.
    void DrawShadow(IGraphicsDevice& device, const glm::mat4& lightViewProj);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::span<const MeshInstance> WorldInstances();

    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
    MaterialPropertyBlock _block;
    std::vector<MeshInstance> _instances;
    std::vector<MeshInstance> _worldInstances;
    HookHandle _drawHook;
};

}  // namespace engine
