/*
 * Fills a new scene with two coloured shapes, aims the renderer's main camera at them and
 * registers a callback that draws the title over the picture. The host must have been opened
 * first, since its application, renderer and UI layer are all used here.
 */
#include "app/PlaceholderScene.h"

#include "app/EngineHost.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiLayer.h"

#include <imgui.h>

#include <memory>

namespace app {

namespace {

engine::GameObject& AddShape(engine::Scene& scene, const char* name, engine::Mesh mesh, const glm::vec4& colour,
                             const glm::vec3& position) {
    // One material per shape, so setting a colour does not affect the other.
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetColor(colour);
    engine::GameObject& object = scene.CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)), material);
    return object;
}

}  // namespace

void PlaceholderScene::Install(EngineHost& host) {
    engine::Scene& scene = host.App().Scenes().CreateScene("Placeholder");
    AddShape(scene, "Ground", engine::Mesh::Plane({40.0f, 40.0f}), {0.36f, 0.66f, 0.25f, 1.0f}, {0.0f, 0.0f, 0.0f});
    // The height 0.75 is half the 1.5 edge, which rests a box centred on its origin on the ground
    // at y = 0.
    engine::GameObject& box =
        AddShape(scene, "Box", engine::Mesh::Box({1.5f, 1.5f, 1.5f}), {0.85f, 0.42f, 0.2f, 1.0f}, {0.0f, 0.75f, 0.0f});
    box.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});

    engine::Camera& camera = host.GetRenderer().MainCamera();
    camera.SetPosition({0.0f, 7.0f, 9.0f});
    camera.LookAt({0.0f, 0.5f, 0.0f});

    engine::UiLayer& ui = host.Ui();
    // Captures the host's layer itself, so the reference stays good after Install returns.
    ui.AddDrawCallback([&ui] {
        const char* title = "Mowland";
        ImFont* font = ui.TitleFont();
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        const ImVec2 size = font->CalcTextSizeA(font->FontSize, display.x, 0.0f, title);
        // Centred from the current display size: 1280 wide with a 200 wide title gives x = 540.
        const ImVec2 at((display.x - size.x) * 0.5f, display.y * 0.12f);
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        // The shadow goes in first so that the white text covers it.
        draw->AddText(font, font->FontSize, ImVec2(at.x + 2.0f, at.y + 2.0f), IM_COL32(0, 0, 0, 110), title);
        draw->AddText(font, font->FontSize, at, IM_COL32(255, 255, 255, 255), title);
    });
}

}  // namespace app
