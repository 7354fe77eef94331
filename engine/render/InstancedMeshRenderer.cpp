/*
 * Draws many copies of one mesh with a single instanced call, from a render-stage hook that lives
 * while the component is enabled. The colour and shadow draws share WorldInstances, which applies
 * this object's transform to the stored instances. WorldBounds works out the box around those same
 * copies without building the world list.
 */
#include "engine/render/InstancedMeshRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/IGraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

InstancedMeshRenderer::InstancedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

void InstancedMeshRenderer::OnEnable() {
    _drawHook = GetApplication().AddStageHook(
        FrameStage::Render, [this] { Draw(); }, kDrawOrder);
    if (Renderer* renderer = Renderer::Of(GetApplication())) renderer->Register(*this);
}

void InstancedMeshRenderer::OnDisable() {
    _drawHook.Remove();  // not drawn while disabled; OnEnable plugs it back in
    if (Renderer* renderer = Renderer::Of(GetApplication())) renderer->Unregister(*this);
}

// The span points into one of two member vectors, so it holds only until that vector changes; the
// device must use it within the call it is passed to.
std::span<const MeshInstance> InstancedMeshRenderer::WorldInstances() {
    const glm::mat4 root = GetTransform().LocalToWorldMatrix();
    // A renderer at the world's origin (the hay's) has its instances in world space already.
    if (root == glm::mat4(1.0f)) return _instances;
    _worldInstances.resize(_instances.size());
    for (size_t i = 0; i < _instances.size(); ++i)
        _worldInstances[i] = {root * _instances[i].model, _instances[i].color};
    return _worldInstances;
}

void InstancedMeshRenderer::DrawShadow(IGraphicsDevice& device, const glm::mat4& lightViewProj) {
    if (!_mesh || !_material || _instances.empty() || !_material->CastsShadows()) return;
    device.DrawShadowCasters(*_mesh, WorldInstances(), lightViewProj);
}

bool InstancedMeshRenderer::WorldBounds(glm::vec3& lo, glm::vec3& hi) const {
    if (!_mesh || _instances.empty() || _mesh->Indices().empty()) return false;
    const glm::mat4 root = GetTransform().LocalToWorldMatrix();
    const glm::vec3 centre = (_mesh->BoundsMin() + _mesh->BoundsMax()) * 0.5f;
    const glm::vec3 half = (_mesh->BoundsMax() - _mesh->BoundsMin()) * 0.5f;
    // Starts inside out, so the first instance's box replaces both corners.
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (const MeshInstance& instance : _instances) {
        // The box's centre moved and its half size spread over the turned axes.
        const glm::mat4 model = root * instance.model;
        const glm::vec3 c = glm::vec3(model * glm::vec4(centre, 1.0f));
        glm::vec3 e(0.0f);
        // Absolute values keep a turned or mirrored axis from shrinking the box. With half sizes
        // (1, 2, 3) and a quarter turn about z, the columns add (0, 1, 0), (2, 0, 0) and (0, 0,
        // 3), giving (2, 1, 3).
        for (int axis = 0; axis < 3; ++axis) e += glm::abs(glm::vec3(model[axis])) * half[axis];
        lo = glm::min(lo, c - e);
        hi = glm::max(hi, c + e);
    }
    return true;
}

void InstancedMeshRenderer::Draw() {
    if (!_mesh || !_material || _instances.empty()) return;
    Renderer* renderer = Renderer::Of(GetApplication());
    if (!renderer || !renderer->DrawingOn()) return;
    // An empty property block goes as null, leaving the material's values alone.
    renderer->Device().DrawInstanced(*_mesh, *_material, _block.Empty() ? nullptr : &_block, WorldInstances(),
                                     renderer->Frame());
}

}  // namespace engine
