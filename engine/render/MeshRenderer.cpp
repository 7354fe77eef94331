/*
 * Puts the component on its Application's Renderer list when enabled and takes it off when
 * disabled, doing nothing where there is no Renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

void MeshRenderer::OnEnable() {
    if (Renderer* renderer = Renderer::Of(GetApplication())) renderer->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = Renderer::Of(GetApplication())) renderer->Unregister(*this);
}

}  // namespace engine
