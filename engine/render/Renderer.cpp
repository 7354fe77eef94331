#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/IGraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
std::vector<std::pair<const Application*, Renderer*>>& Registry() {
    static std::vector<std::pair<const Application*, Renderer*>> registry;
    return registry;
}
}  // namespace

Renderer::Renderer(Application& app, IGraphicsDevice& device, Window* window)
    : _app(app), _device(device), _window(window) {
    if (Of(app)) throw std::logic_error("This Application already has a Renderer");
    Registry().emplace_back(&app, this);
    SetLight(glm::vec3(0.4f, 1.0f, 0.3f), glm::vec3(0.85f), glm::vec3(0.35f));
    _drawHook = app.AddStageHook(
        FrameStage::Render, [this] { Draw(); }, kDrawOrder);
    _presentHook = app.AddStageHook(
        FrameStage::Render, [this] { Present(); }, kPresentOrder);
}

Renderer::~Renderer() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

Renderer* Renderer::Of(const Application& app) {
    for (const auto& [a, r] : Registry())
        if (a == &app) return r;
    return nullptr;
}

void Renderer::SetLight(const glm::vec3& towardsLight, const glm::vec3& colour, const glm::vec3& ambient) {
    const float len = glm::length(towardsLight);
    _frame.lightDirection = len > 1e-6f ? towardsLight / len : glm::vec3(0.0f, 1.0f, 0.0f);
    _frame.lightColor = colour;
    _frame.ambient = ambient;
}

void Renderer::Register(MeshRenderer& renderer) {
    if (std::find(_renderers.begin(), _renderers.end(), &renderer) == _renderers.end()) _renderers.push_back(&renderer);
}

void Renderer::Unregister(MeshRenderer& renderer) {
    std::erase(_renderers, &renderer);
}

glm::ivec2 Renderer::FrameSize() const {
    return _window ? _window->DrawableSize() : kFallbackSize;
}

void Renderer::Draw() {
    const glm::ivec2 size = FrameSize();
    _device.BeginFrame(size);
    _device.Clear(_camera.Background());
    if (size.x <= 0 || size.y <= 0) return;  // minimised

    _frame.view = _camera.View();
    _frame.projection = _camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y));
    _frame.cameraPosition = _camera.Position();
    for (MeshRenderer* r : _renderers) {
        if (!r->GetMesh() || !r->GetMaterial()) continue;
        _device.Draw(*r->GetMesh(), *r->GetMaterial(), r->GetTransform().LocalToWorldMatrix(), _frame);
    }
}

void Renderer::Present() {
    if (_keepLastFrame && !_device.IsNull()) _device.ReadPixels(_lastFrame);
    if (_window) _window->SwapBuffers();
}

}  // namespace engine
