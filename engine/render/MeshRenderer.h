#pragma once
// Draws a mesh with a material at its GameObject's transform. While active and enabled it is on
// its Application's Renderer list, which draws it every frame in the render stage.

#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Material;
class Mesh;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace engine
