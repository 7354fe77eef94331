// Frame rate of the grass over the largest island in the default 540x960 window, untouched and
// half mowed, with a saw disc cutting a path across it. Needs a display: run under Xvfb
// (xvfb-run -s "-screen 0 1024x1024x24" bench_grass_render) or SDL's offscreen driver.
// GRASS_SHOTS=<folder> also writes a screenshot of each phase.

#include "bench/grass_island.h"

#include "engine/core/Time.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace grass_bench;

namespace {

// The island's ground: one texel per metre in its grass type's ground colour, sand elsewhere.
void AddGround(engine::Scene& scene, const LargestIsland& island, const RectInt& area) {
    auto tex = std::make_shared<engine::Texture2D>(area.size.x, area.size.y, engine::Color32{214, 196, 140, 255});
    tex->SetFilter(engine::EFilterMode::Point);
    for (const GrassBlockData& b : island.blocks) {
        const auto t = island.config->GrassTypes->Types.find(b.Type);
        if (t == island.config->GrassTypes->Types.end()) continue;
        const glm::vec4 c = t->second.GroundLightLine * 255.0f;
        tex->SetPixel(
            b.Pos.x - area.min.x, area.max().y - 1 - b.Pos.y,
            engine::Color32{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
    }
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetTexture("uMainTex", tex);
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Plane(glm::vec2(area.size)));
    engine::GameObject& ground = scene.CreateGameObject("Ground");
    ground.GetTransform().SetPosition({area.min.x + area.size.x * 0.5f, -0.01f, area.min.y + area.size.y * 0.5f});
    ground.AddComponent<engine::MeshRenderer>(mesh, material);
}

double Measure(engine::Application& app, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) app.Frame();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return frames / s;
}

void Shot(engine::Renderer& renderer, const char* name) {
    const char* dir = std::getenv("GRASS_SHOTS");
    if (!dir) return;
    std::string error;
    if (!renderer.LastFrame().SavePng(std::string(dir) + "/" + name + ".png", error))
        std::fprintf(stderr, "screenshot %s: %s\n", name, error.c_str());
}

}  // namespace

int main() {
    const LargestIsland island = LargestIsland::Load();
    engine::WindowSettings settings;
    settings.vsync = false;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "bench_grass_render: no window (%s)\n", error.c_str());
        return 1;
    }
    engine::GlDevice device;
    engine::Application app;
    app.MakeCurrent();
    app.GetTime().SetTargetFrameRate(0);
    engine::Renderer renderer(app, device, window.get());
    renderer.SetKeepLastFrame(std::getenv("GRASS_SHOTS") != nullptr);
    renderer.SetLight({0.4f, 1.0f, -0.3f}, {0.75f, 0.73f, 0.68f}, {0.35f, 0.38f, 0.42f});

    GrassRig rig(app, island);
    const RectInt area = rig.manager->GrassArea_w();
    AddGround(*app.Scenes().ActiveScene(), island, area);
    // The game's view: behind and above the hero near the island's entrance, looking ahead.
    const glm::vec3 hero{area.min.x + area.size.x * 0.5f, 0.0f, area.min.y + 8.0f};
    engine::Camera& camera = renderer.MainCamera();
    camera.SetPosition(hero + glm::vec3(0.0f, 13.0f, -9.0f));
    camera.LookAt(hero + glm::vec3(0.0f, 0.0f, 4.0f));
    camera.SetFieldOfView(50.0f);

    // One bending saw disc driven across the island, as the hero's tool.
    BenchEraser disc(rig.tool);
    disc.Place({area.min.x + 1.0f, hero.z}, 0.45f);
    rig.map->AddCircleEraser(disc);
    rig.bender->AddCircleEraser(disc);
    rig.bender->SetForce(1.0f);
    float x = area.min.x + 1.0f;
    auto driveHook = app.AddStageHook(
        engine::FrameStage::LateUpdate,
        [&] {
            x += 6.0f / 60.0f;
            if (x > area.max().x - 1.0f) x = area.min.x + 1.0f;
            disc.MoveTo({x, hero.z + 2.0f * std::sin(x * 0.4f)}, 0.45f);
            rig.map->EraseFrame();
            rig.bender->Bend();
        },
        10);

    for (int i = 0; i < 30; ++i) app.Frame();
    const double untouched = Measure(app, 300);
    Shot(renderer, "grass_untouched");
    const int drawn0 = rig.renderer->DrawnChunks(0), drawn1 = rig.renderer->DrawnChunks(1);

    // Half mowed: the lower half of the island cut as by the trolley's area erase.
    const float midZ = area.min.y + area.size.y * 0.5f;
    rig.map->Erase({glm::vec2(area.min), glm::vec2(area.max().x, midZ)}, [](glm::vec2) { return true; });
    for (int i = 0; i < 30; ++i) app.Frame();
    const double halfMowed = Measure(app, 300);
    Shot(renderer, "grass_half_mowed");

    std::printf("grass render, %s (%zu grass blocks, %dx%d m), window %dx%d:\n", island.name.c_str(),
                island.blocks.size(), area.size.x, area.size.y, window->DrawableSize().x, window->DrawableSize().y);
    std::printf("  untouched:  %6.1f fps (chunks drawn: %d near, %d far)\n", untouched, drawn0, drawn1);
    std::printf("  half mowed: %6.1f fps (chunks drawn: %d near, %d far)\n", halfMowed, rig.renderer->DrawnChunks(0),
                rig.renderer->DrawnChunks(1));
    std::printf("  goal: 60 fps or more\n");
    driveHook.Remove();
    return 0;
}
