// Draws a carried stack (full layers as the voxel cube, a loose top layer of pieces) and a few
// hay entities on the ground through the real GL device, offscreen, and checks the picture.
// Set MOWLAND_SHOT_DIR to keep the picture as hay_view.png there.

#include "core/config/GrassTypesConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/ProjectContext.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/FramePump.h"
#include "world/hay/Hay.h"
#include "world/hay/HayBindings.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayEntitiesRenderer.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hay/HayPropBlocks.h"
#include "world/hay/HayStackController.h"
#include "world/hay/HayStackView.h"
#include "world/hay/HayStacks.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <memory>

namespace game {
namespace {

// Builds a new table at each call, so the container and the entity drawer get equal but separate
// ones. It colours exactly the three grass types this test uses.
std::shared_ptr<GrassTypesConfig> Types() {
    auto t = std::make_shared<GrassTypesConfig>();
    t->Types[EGrass::Green].HayColor = {0.612f, 0.8f, 0.29f, 1.0f};
    t->Types[EGrass::Yellow].HayColor = {0.91f, 0.824f, 0.353f, 1.0f};
    t->Types[EGrass::Orange].HayColor = {0.95f, 0.55f, 0.2f, 1.0f};
    return t;
}

struct DrawInstaller : engine::di::Installer {
    void InstallBindings(engine::di::Container& c) override {
        // The pool starts with no pieces and grows one at a time. The factory has to add the Hay
        // component itself, as a new game object has none.
        c.BindMemoryPool<Hay::Pool>(engine::di::PoolSettings{"",
                                                             [](engine::Scene& s) -> engine::GameObject& {
                                                                 auto& o = s.CreateGameObject("Hay");
                                                                 o.AddComponent<Hay>();
                                                                 return o;
                                                             },
                                                             0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
        c.BindInstance(Types());
        c.BindInstance(std::make_shared<HayConfig>());
        c.BindInterfacesTo<HayPropBlocks>().AsSingle();
        BindHayDrawing(c);
    }
};

TEST(HayViewRendering, TheStackCubeAndThePiecesShowAsHay) {
    // With no display, SDL is told to draw offscreen. The last argument, 0, leaves a driver
    // already chosen in the environment alone.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    engine::WindowSettings ws;
    ws.width = 270;
    ws.height = 480;
    ws.vsync = false;
    auto window = engine::Window::Open(ws, error);
    // A machine without a usable GL context skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
    {
        // The inner block makes the device, the renderer and the scene go away before the window,
        // whose GL context they use.
        engine::GlDevice device;
        engine::testing::FramePump pump;
        engine::Scene& scene = pump.TestScene();
        engine::Renderer renderer(pump.App(), device, window.get());
        renderer.SetKeepLastFrame(true);
        renderer.MainCamera().SetPosition({2.2f, 2.6f, -3.2f});
        renderer.MainCamera().LookAt({0.0f, 0.45f, 0.0f});
        renderer.MainCamera().SetBackground({0.55f, 0.75f, 0.95f, 1.0f});

        auto groundMaterial = std::make_shared<engine::Material>(engine::Shader::Lit());
        groundMaterial->SetColor({0.35f, 0.6f, 0.25f, 1.0f});
        scene.CreateGameObject("Ground").AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(engine::Mesh::Plane({12, 12})), groundMaterial);

        engine::di::ProjectContext context{&pump.App(), &scene};
        context.AddInstaller<DrawInstaller>();
        context.Build();
        auto& c = context.GetContainer();

        // A stack of 3 x 2 hay per layer: 4 full layers and 3 loose pieces.
        engine::GameObject& vehicle = scene.CreateGameObject("Vehicle");
        HayStackCubeSetter::Settings cube;
        // Equal ends keep a hay's height the same at any count, so the points checked below can be
        // worked out from OrigHaySize.
        cube.ScaleY = {1.0f, 1.0f};
        HayStackView& view = HayStackView::Create(vehicle, {18.0f, 13.0f, 16, 600, {3, 2}}, cube);
        view.Inject(c);
        view.CubeSetter()->Inject(c);
        // The view belongs to the vehicle's game object. The empty deleter keeps the shared
        // pointer from deleting it a second time.
        auto stacks = std::make_shared<HayStacks>(
            std::vector<std::shared_ptr<IHayStackView>>{std::shared_ptr<IHayStackView>(&view, [](IHayStackView*) {})});
        stacks->Initialize();
        HayStackController controller(stacks);
        controller.Initialize();
        // The view starts during this frame, so it has to come before the first Push.
        pump.Pump(1);
        // 27 hay are 4 * 6 + 3. Numbers 0, 5, 10, 15, 20 and 25 are orange; of the rest, odd ones
        // are yellow and even ones green.
        for (int i = 0; i < 27; ++i)
            controller.Push(i % 5 == 0 ? EGrass::Orange : i % 2 ? EGrass::Yellow : EGrass::Green);
        // The hay was pushed as bare types with no pieces, so the loose layer's three pieces are
        // made here from the type list.
        view.RedrawTopLayer();

        // Hay lying on the ground beside it.
        auto world = std::make_shared<engine::ecs::World>();
        const auto prefab = HayEntityTemplate::Create(*world);
        for (int i = 0; i < 6; ++i) {
            auto e = world->Instantiate(prefab);
            // The row runs along x from -1.2 to 1.05, with z switching between -0.9 and -1.1.
            world->SetComponent<engine::ecs::Translation>(e, {{-1.2f + 0.45f * i, 0.12f, -0.9f - 0.2f * (i % 2)}});
            world->SetComponent<engine::ecs::Rotation>(e, {glm::angleAxis(0.6f * i, glm::vec3(0, 1, 0))});
            world->SetComponent<ecs::HayComponent>(e, {i % 2 ? EGrass::Green : EGrass::Yellow});
        }
        auto& entities = scene.CreateGameObject("HayEntities").AddComponent<HayEntitiesRenderer>();
        entities.Construct(world, Types());

        pump.Pump(2);
        const engine::Image& shot = renderer.LastFrame();
        ASSERT_FALSE(shot.Empty());
        if (const char* dir = std::getenv("MOWLAND_SHOT_DIR")) {
            std::string saveError;
            EXPECT_TRUE(shot.SavePng(std::string(dir) + "/hay_view.png", saveError)) << saveError;
        }

        // The stack's middle (cube) and the ground hay show straw: red over blue, unlike sky or grass.
        auto project = [&](glm::vec3 p) {
            const glm::ivec2 size = renderer.FrameSize();
            const glm::vec4 clip = renderer.MainCamera().Projection(float(size.x) / float(size.y)) *
                                   renderer.MainCamera().View() * glm::vec4(p, 1.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            return glm::ivec2((ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y);
        };
        const glm::vec3 hay = view.CubeSetter()->OrigHaySize();
        // Both points lie on the stack's axis: the first halfway up the four full layers, the
        // second half a hay above them, at the loose layer's height.
        for (glm::vec3 p : {glm::vec3(0, hay.y * 2, 0), glm::vec3(0, hay.y * 4.5f, 0)}) {
            const glm::ivec2 px = project(p);
            const engine::Color32 c32 = shot.GetPixel(px.x, px.y);
            // The margins leave room for lighting. Unlit, the ground's red exceeds its blue by
            // about 25 of 255, short of the 40 asked for, and the sky has more blue than red. The
            // green hay, the closest of the three, still has about 82.
            EXPECT_GT(c32.r, c32.b + 40) << "at " << px.x << "," << px.y;
            EXPECT_GT(c32.g, c32.b + 20) << "at " << px.x << "," << px.y;
        }
    }
}

}  // namespace
}  // namespace game
