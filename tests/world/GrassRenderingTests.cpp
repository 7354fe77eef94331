/*
 * Checks the visible side of the grass, from blade meshes, noise and bending to particles,
 * batches, the renderer and the mask texture. Scene cells give the manager its area and materials,
 * the batches bake those cells into chunks, and texels cut on the map lower a chunk's standing
 * count until the renderer leaves it out. Most of this runs without a window: components start on
 * the first pumped frame, Draw is then called by hand, and a null device records what was drawn.
 * The last test renders through OpenGL and looks at the pixels.
 */
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeEraser.h"
#include "tests/world/GrassTestIsland.h"

#include "core/config/GrassTypesConfig.h"
#include "engine/core/GameObject.h"
#include "world/grass/GrassBatches.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/GrassMaterial.h"
#include "world/grass/GrassMaterialFactory.h"
#include "world/grass/GrassMeshGen.h"
#include "world/grass/GrassNoiseGen.h"
#include "world/grass/GrassParticles.h"
#include "world/grass/GrassRenderer.h"
#include "world/grass/GrassShaderSource.h"
#include "world/hub/IslandController.h"

#include "engine/core/FixedStepClock.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Image.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {
namespace {

TEST(GrassMeshGenTest, DensityZeroGivesAnEmptyMesh) {
    engine::Random random(1);
    const GrassBladeMesh mesh = GrassMeshGen::Make(0, 0.1f, {0.2f, 0.4f}, random);
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_TRUE(mesh.triangles.empty());
}

// Density 2 makes 2 x 2 blades of 3 vertices, so the second blade owns vertices 3 to 5, with the
// tip at 5. Its square is centred at ((1 + 0.5) / 2, (0 + 0.5) / 2) = (0.75, 0.25). The random
// parts, root offset and height, are checked as ranges, the rest as fixed values.
TEST(GrassMeshGenTest, BladeOfRowZeroColumnOneAtDensityTwo) {
    engine::Random random(7);
    const GrassBladeMesh mesh = GrassMeshGen::Make(2, 0.1f, {0.2f, 0.4f}, random);
    ASSERT_EQ(mesh.positions.size(), 12u);
    EXPECT_EQ(mesh.triangles[3], 5u);
    EXPECT_EQ(mesh.triangles[4], 4u);
    EXPECT_EQ(mesh.triangles[5], 3u);
    EXPECT_EQ(mesh.positions[5], glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh.positions[3], glm::vec3(-0.05f, 0, 0.05f));
    for (int v = 3; v < 6; ++v) {
        const glm::vec4 uv = mesh.uv0[v];
        EXPECT_FLOAT_EQ(uv.x, 0.75f);
        EXPECT_FLOAT_EQ(uv.y, 0.25f);
        // The random root may stray up to 0.2375 from the centre. That is just under 0.25, half a
        // blade's square, so it cannot cross into the neighbour's.
        EXPECT_LE(std::abs(uv.z - 0.75f), 0.2375f);
        EXPECT_LE(std::abs(uv.w - 0.25f), 0.2375f);
        EXPECT_GE(mesh.uv1[v].x, 0.2f);
        EXPECT_LE(mesh.uv1[v].x, 0.4f);
    }
    EXPECT_FLOAT_EQ(mesh.boundsSize.x, 1.05f);
    EXPECT_FLOAT_EQ(mesh.boundsCenter.y, 0.2f);
}

// Values are clamped to 0..1 and not remapped, so the negative part of the wave is lost: -1 is
// stored as 0, the same byte that a value of 0 gives.
TEST(GrassNoiseGenTest, TexelKeepsOnlyTheEightBitRange) {
    const auto t90 = GrassNoiseGen::Texel(90.0f, 0.5f, 1.0f);
    EXPECT_EQ(t90[0], 0);    // 2 cos 90 - 1 = -1, stored as 0
    EXPECT_EQ(t90[1], 255);  // 2 sin 90 - 1 = 1
    EXPECT_EQ(t90[2], 128);  // 127.5 rounds to even
    EXPECT_EQ(t90[3], 255);
    auto config = std::make_shared<GrassConfig>();
    config->NoiseTextureSize = 16;
    GrassNoiseGen gen(config);
    gen.Initialize();
    EXPECT_EQ(gen.Size(), 16);
}

// There are two bend points, and a single eraser fills both. The point comes from the end of the
// sweep, 0.1 lower in x, so (3, 5) becomes (2.9, 5); the radius is the eraser's 0.5 plus the addon
// 0.4.
TEST(GrassBenderTest, OneEraserGivesTheSamePointTwiceAndTheSwitchFreezesTheGlobals) {
    auto features = std::make_shared<Features>();
    features->Initialize();
    auto config = MakeGrassConfig(4);
    config->BendRadiusAddon = 0.4f;
    GrassBender bender;
    bender.Construct(features, config);
    bender.SetForce(2.0f);
    FakeEraser eraser;
    eraser.Sweep({1, 1}, {3.0f, 5.0f}, 0.5f);
    bender.Bend();
    EXPECT_EQ(bender.Values().BendRadius, 0.0f);  // no eraser: nothing set
    bender.AddCircleEraser(eraser);
    bender.Bend();
    EXPECT_EQ(bender.Values().BendPoint, glm::vec4(2.9f, 5.0f, 2.9f, 5.0f));
    EXPECT_FLOAT_EQ(bender.Values().BendRadius, 0.9f);
    EXPECT_EQ(bender.Values().BendForce, 2.0f);
    // With the switch off, Bend leaves the last values in place instead of clearing them. Had it
    // run, x would have moved on to about 6.9.
    features->State[EFeature::GrassBend]->SetValue(false);
    eraser.Sweep({1, 1}, {7.0f, 5.0f}, 0.5f);
    bender.Bend();
    EXPECT_EQ(bender.Values().BendPoint.x, 2.9f);
}

// The particles are declared after the island and so are destroyed before it, which matters
// because they reach the map through a pointer that does not own it.
struct ParticlesFixture : ::testing::Test {
    GrassTestIsland island{RectInt(0, 0, 4, 4), 4};
    std::shared_ptr<GrassTypesConfig> types = std::make_shared<GrassTypesConfig>();
    GrassParticles particles;
    void SetUp() override {
        // Two channels lie outside 0..1 to show the clamp: 0.5 becomes 127.5 and rounds to 128,
        // 1.2 is held at 255 and -1 at 0.
        types->Types[EGrass::Green].GrassParticleBottom = {0.5f, 1.2f, -1.0f, 1.0f};
        types->Types[EGrass::Green].GrassParticleTop = {0.2f, 0.8f, 0.2f, 1.0f};
        island.Start();
        // A shared pointer built on an empty owner points at the island's map without keeping it
        // alive, so the fixture must not let the map go first.
        particles.Construct(island.features, std::shared_ptr<IGrassMap>(std::shared_ptr<void>(), &island.map), types);
        particles.Begin();
    }
};

// The ratio is added up per cleared texel and a particle is released when a whole one has
// gathered: 8 x 0.25 gives 2. A ratio above 1 does not give more than one particle per texel, so
// 1.5 yields 8 and not 12.
TEST_F(ParticlesFixture, RatiosThrottleEmissionPerClearedTexel) {
    particles._spawnRatio1 = 0.25f;
    particles._spawnRatio2 = 1.5f;
    for (int i = 0; i < 8; ++i) particles.OnErased({{1.0f, 2.0f}, EGrass::Green});
    EXPECT_EQ(particles.Emitter1().EmittedCount(), 2);
    EXPECT_EQ(particles.Emitter2().EmittedCount(), 8);
    const auto& p = particles.Emitter1().Particles().front();
    // The texel's second coordinate becomes world z; the height comes from the emitter's own
    // setting.
    EXPECT_EQ(p.position, glm::vec3(1.0f, particles._height1, 2.0f));
    EXPECT_EQ(p.color, (std::array<std::uint8_t, 4>{128, 255, 0, 255}));
    particles.OnErased({{1.0f, 2.0f}, EGrass::Red});  // no entry: nothing
    EXPECT_EQ(particles.Emitter2().EmittedCount(), 8);
}

// Cuts made while the switch is off are not saved up, so turning it on again releases no burst for
// them.
TEST_F(ParticlesFixture, SwitchedOffEmitsNothingAndKeepsTheAccumulators) {
    island.features->State[EFeature::GrassParticles]->SetValue(false);
    particles.OnErased({{1.0f, 2.0f}, EGrass::Green});
    EXPECT_EQ(particles.Accumulator1(), 0.0f);
    EXPECT_EQ(particles.Emitter1().EmittedCount(), 0);
    // Cuts of the map reach the particles through ErasedOne.
    island.features->State[EFeature::GrassParticles]->SetValue(true);
    // At ratio 1 the first emitter gives one particle per texel, which makes its count equal to
    // what the pass returned.
    particles._spawnRatio1 = 1.0f;
    FakeEraser eraser;
    eraser.Sweep({0.0f, 0.0f}, {3.0f, 0.0f}, 0.3f);
    island.map.AddCircleEraser(eraser);
    const int cut = island.map.EraseFrame();
    EXPECT_EQ(particles.Emitter1().EmittedCount(), cut);
}

// Follows four cells from the scene to the baked chunks. The active ones sit at (2, 3), (4, 3) and
// (3, 12), so the area spans x 2 to 4 and z 3 to 12, or 3 x 10 cells, which is 12 x 40 texels at
// density 4.
TEST(GrassManagerTest, AreaFromActiveCellsMaterialsAndBatches) {
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::vector<GrassCell*> cells;
    // Returns the object so the caller can switch it off, and keeps the cell in `cells`, whose
    // order the checks below rely on: index 1 is the Yellow one.
    auto addCell = [&](glm::vec3 pos, EGrass type, const char* material) {
        engine::GameObject& go = scene.CreateGameObject("cell");
        go.GetTransform().SetPosition(pos);
        GrassCell& cell = go.AddComponent<GrassCell>();
        cell.Type = type;
        cell.LODs = {GrassCellLod{material}, GrassCellLod{material}};
        cells.push_back(&cell);
        return &go;
    };
    addCell({2.5f, 0, 3.0f}, EGrass::Green, "Grass_Green");    // rounds to (2, 3)
    addCell({3.5f, 0, 3.0f}, EGrass::Yellow, "Grass_Yellow");  // (4, 3)
    // If inactive cells were counted, this one would stretch the area to 20 on both axes.
    addCell({20.0f, 0, 20.0f}, EGrass::Green, "Grass_Green")->SetActive(false);
    addCell({3.0f, 0, 12.0f}, EGrass::Green, "Grass_Green");

    auto config = MakeGrassConfig(4);
    config->LODs.push_back(GrassLOD{2, 0.1f});
    config->Height = {0.2f, 0.4f};
    auto meshGen = std::make_shared<GrassMeshGen>(config);
    meshGen->Initialize();
    auto manager = std::make_shared<GrassManager>();
    // The factory needs a pointer to the manager and does not exist yet, so the manager first gets
    // none. That is enough for the area and the cells; Construct is called again with the factory
    // before SetupMaterials.
    manager->Construct(cells, config, meshGen, nullptr);
    manager->Initialize();
    EXPECT_EQ(manager->GrassArea_w(), RectInt(2, 3, 3, 10));
    EXPECT_EQ(manager->GrassArea_texels(), glm::ivec2(12, 40));
    EXPECT_EQ(manager->GrassCells().Get(4, 3), EGrass::Yellow);
    EXPECT_EQ(manager->GrassCells().Get(3, 3), EGrass::None);
    EXPECT_EQ(manager->Cells().size(), 3u);

    GrassTestIsland island(RectInt(2, 3, 3, 10), 4);
    // The map's island takes over the manager's grid before Start, so grass stands just on the
    // three active cells.
    island.manager->cells = manager->GrassCells();
    island.Start();
    auto noise = std::make_shared<GrassNoiseGen>(config);
    auto types = std::make_shared<GrassTypesConfig>();
    types->Types[EGrass::Yellow].Material = "Grass_Yellow";
    types->Types[EGrass::Yellow].GrassParticleTop = {1, 1, 0, 1};
    // The manager owns its factory; the factory only points back, or the two would keep each
    // other alive.
    auto factory = std::make_shared<GrassMaterialFactory>(GrassMaterialFactory::Collaborators{
        std::shared_ptr<GrassManager>(std::shared_ptr<void>(), manager.get()), noise,
        std::shared_ptr<IGrassMap>(std::shared_ptr<void>(), &island.map), config, types});
    manager->Construct(manager->Cells(), config, meshGen, factory);
    manager->SetupMaterials();
    // Materials are shared by source: three cells need two, in the order the sources first appear
    // among the cells.
    ASSERT_EQ(manager->Materials().size(), 2u);
    EXPECT_EQ(manager->Materials()[0]->Source, "Grass_Green");
    EXPECT_EQ(manager->Materials()[1]->TipColor, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(manager->Materials()[0]->GrassMapOffset, glm::vec2(2, 3));
    EXPECT_EQ(manager->Materials()[0]->Density, 4);
    EXPECT_EQ(cells[1]->LODs[1].MeshIndex, 1);
    // Cells of one source hold the manager's own material object, so a change to it reaches them
    // all.
    EXPECT_EQ(cells[1]->LODs[0].Material, manager->Materials()[1]);

    GrassBatches batches;
    batches.Build(manager->Cells(), meshGen->Meshes(), manager->GrassArea_w(), island.map.Texture(), 4, 0.4f);
    ASSERT_EQ(batches.Chunks().size(), 2u);  // 3 x 10 cells in chunks of 8
    // Three cells x 3 vertices x 16 blades at density 4. The second level has density 2, so 4
    // blades a cell.
    EXPECT_EQ(batches.VertexCount(0), 3u * 3u * 16u);
    EXPECT_EQ(batches.VertexCount(1), 3u * 3u * 4u);
    // Standing texels counted per chunk: the upper chunk holds 2 of 10 rows of cells.
    EXPECT_EQ(batches.Chunks()[0].standing, 2 * 16);  // island grass: (2,3) and (4,3)
    EXPECT_EQ(batches.Chunks()[1].standing, 16);
    // The batches find the chunk from the position and take one off per call, even for the same
    // spot 16 times. They do not remember texels, so the count is right only if the map announces
    // a cleared texel once.
    for (int i = 0; i < 16; ++i) batches.OnCut({3.1f, 12.1f});
    EXPECT_EQ(batches.Chunks()[1].standing, 0);  // fully cut: left out of the draw
    for (const auto& v : batches.Chunks()[0].lods[0]) {
        EXPECT_GE(v.root.x, 2.0f);
        EXPECT_LT(v.root.x, 5.0f);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Ten cells in a row make a chunk of 8 and a chunk of 2. At density 2 a cell has 4 texels and 4
// blades, hence 32 standing in the first chunk and 10 x 4 x 3 vertices in all.
TEST(GrassRendererTest, HeadlessBakesChunksAndLeavesFullyCutOnesOut) {
    engine::testing::FramePump pump;
    engine::Scene& scene = pump.TestScene();
    std::vector<GrassCell*> cells;
    for (int x = 0; x < 10; ++x) {
        engine::GameObject& go = scene.CreateGameObject("cell");
        go.GetTransform().SetPosition({static_cast<float>(x), 0.0f, 0.0f});
        auto& cell = go.AddComponent<GrassCell>();
        cell.Type = EGrass::Green;
        cell.LODs = {GrassCellLod{"Grass_Green"}};
        cells.push_back(&cell);
    }
    GrassTestIsland island(RectInt(0, 0, 10, 1), 2);
    island.Start();
    auto config = MakeGrassConfig(2);
    auto meshGen = std::make_shared<GrassMeshGen>(config);
    meshGen->Initialize();
    engine::GameObject& root = scene.CreateGameObject("Grass");
    auto& manager = root.AddComponent<GrassManager>();
    std::shared_ptr<IGrassMap> map(std::shared_ptr<void>(), &island.map);
    manager.Construct(
        cells, config, meshGen,
        std::make_shared<GrassMaterialFactory>(GrassMaterialFactory::Collaborators{
            std::shared_ptr<IGrassManager>(std::shared_ptr<void>(), &manager), nullptr, map, config, nullptr}));
    manager.Initialize();
    auto& renderer = root.AddComponent<GrassRenderer>();
    // The renderer gets the manager, mesh generator, map and config that the batches are built
    // from; its last two collaborators may be null, as here.
    renderer.Construct(GrassRenderer::Collaborators{std::shared_ptr<GrassManager>(std::shared_ptr<void>(), &manager),
                                                    meshGen, map, config, island.features, nullptr, nullptr});
    pump.Pump(1);  // starts: materials, batches
    ASSERT_EQ(renderer.Batches().Chunks().size(), 2u);
    EXPECT_EQ(renderer.Batches().Chunks()[0].standing, 8 * 4);
    EXPECT_EQ(renderer.Batches().VertexCount(0), 10u * 4u * 3u);

    FakeEraser eraser;
    // Texel rows at z 0 and 0.5 are both 0.25 from the line and inside the 0.3 radius, so the
    // second chunk is cleared. The nearest column of the first chunk, at x 7.5, is 0.5 from the
    // sweep's start and stays.
    eraser.Sweep({8.0f, 0.25f}, {9.5f, 0.25f}, 0.3f);
    island.map.AddCircleEraser(eraser);
    island.map.EraseFrame();
    EXPECT_EQ(renderer.Batches().Chunks()[1].standing, 0);
    EXPECT_EQ(renderer.Batches().Chunks()[0].standing, 8 * 4);
    EXPECT_EQ(renderer.DrawnChunks(0), 0);  // headless: nothing drawn
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// An island's grass in the pump's test scene: one green cell per metre of `area`, blades of one
// level of detail, a renderer with particles. Begins on the first pumped frame.
struct GrassPatch {
    // Cells come first, then the map and config, then the manager, and last the particles and
    // renderer, which are handed what was built before them. The components belong to the pump's
    // scene, so the pump must exist first and no frame may be pumped once the patch is gone.
    GrassPatch(engine::testing::FramePump& pump, RectInt area, int density, float bladeWidth = 0.05f,
               bool secondLevel = false)
        : island(area, density) {
        engine::Scene& scene = pump.TestScene();
        std::vector<GrassCell*> cells;
        // The maximum is exclusive: an area of 10 x 4 gives 40 cells, with x 0 to 9 and z 0 to 3.
        for (int z = area.min.y; z < area.max().y; ++z)
            for (int x = area.min.x; x < area.max().x; ++x) {
                engine::GameObject& go = scene.CreateGameObject("cell");
                go.GetTransform().SetPosition({static_cast<float>(x), 0.0f, static_cast<float>(z)});
                auto& cell = go.AddComponent<GrassCell>();
                cell.Type = EGrass::Green;
                cell.LODs = {GrassCellLod{"Grass_Green"}};
                if (secondLevel) cell.LODs.push_back(GrassCellLod{"Grass_Green"});
                cells.push_back(&cell);
            }
        island.Start();
        config = MakeGrassConfig(density);
        // The second level has density 1, one blade a cell, so it is plainly lighter than a first
        // level of density 2. The cells must list as many levels as the config, which is why both
        // depend on the same flag.
        if (secondLevel) config->LODs.push_back(GrassLOD{1, bladeWidth});
        config->LODs[0].Width = bladeWidth;
        config->Height = {0.3f, 0.5f};
        auto meshGen = std::make_shared<GrassMeshGen>(config);
        meshGen->Initialize();
        engine::GameObject& root = scene.CreateGameObject("Grass");
        manager = &root.AddComponent<GrassManager>();
        // Points into the island member without owning it, so it is valid as long as this patch
        // is.
        map = std::shared_ptr<IGrassMap>(std::shared_ptr<void>(), &island.map);
        auto types = std::make_shared<GrassTypesConfig>();
        types->Types[EGrass::Green].Material = "Grass_Green";
        types->Types[EGrass::Green].GrassParticleBottom = {0.2f, 0.6f, 0.2f, 1.0f};
        types->Types[EGrass::Green].GrassParticleTop = {0.4f, 0.9f, 0.3f, 1.0f};
        manager->Construct(
            cells, config, meshGen,
            std::make_shared<GrassMaterialFactory>(GrassMaterialFactory::Collaborators{
                std::shared_ptr<IGrassManager>(std::shared_ptr<void>(), manager), nullptr, map, config, types}));
        manager->Initialize();
        particles = &root.AddComponent<GrassParticles>();
        particles->Construct(island.features, map, types);
        renderer = &root.AddComponent<GrassRenderer>();
        renderer->Construct(
            GrassRenderer::Collaborators{std::shared_ptr<GrassManager>(std::shared_ptr<void>(), manager), meshGen, map,
                                         config, island.features, nullptr, particles});
    }

    GrassTestIsland island;
    std::shared_ptr<GrassConfig> config;
    std::shared_ptr<IGrassMap> map;
    // Owned by their scene object, not by the patch.
    GrassManager* manager = nullptr;
    GrassParticles* particles = nullptr;
    GrassRenderer* renderer = nullptr;
};

TEST(GrassRendererTest, DrawsTheStandingChunksThroughTheDeviceWithTheMaskAndTheBladeInputs) {
    engine::testing::FramePump pump;
    engine::NullDevice device;
    // Without this the device would not hold on to the draws that are read below.
    device.KeepDraws(true);
    engine::Renderer view(pump.App(), device, nullptr);
    engine::Camera& camera = view.MainCamera();
    camera.SetPosition({5.0f, 8.0f, -6.0f});
    camera.LookAt({5.0f, 0.0f, 2.0f});
    GrassPatch patch(pump, RectInt(0, 0, 10, 4), 2);
    pump.Pump(1);
    ASSERT_EQ(patch.renderer->Batches().Chunks().size(), 2u);  // 8 and 2 metres wide
    EXPECT_TRUE(device.Draws().empty());                       // headless: no draw hook

    // Called by hand, since no draw hook runs without a window.
    patch.renderer->Draw();
    ASSERT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(patch.renderer->DrawnChunks(0) + patch.renderer->DrawnChunks(1), 2);
    EXPECT_EQ(patch.renderer->MaskUploads(), 1);
    const glm::ivec2 size = view.FrameSize();
    // Rebuilt with the aspect of the frame, so it must equal the matrix sent to the shader
    // exactly.
    const glm::mat4 viewProj =
        camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) * camera.View();
    const std::vector<engine::VertexInput> inputs = {
        {0, 3}, {1, 3}, {2, 2}, {grass_shader::kRootInput, 3}, {grass_shader::kColorInput, 3}};
    size_t vertices = 0;
    for (const engine::NullDevice::DrawRecord& draw : device.Draws()) {
        EXPECT_EQ(draw.inputs, inputs);
        EXPECT_EQ(draw.cull, engine::ECullMode::Off);
        // The blades share no vertices, so there is one index per vertex.
        EXPECT_EQ(draw.indexCount, draw.vertexCount);
        vertices += draw.vertexCount;
        ASSERT_NE(draw.Get<int>("uParticles"), nullptr);
        EXPECT_EQ(*draw.Get<int>("uParticles"), 0);
        ASSERT_NE(draw.Get<glm::mat4>("uViewProj"), nullptr);
        EXPECT_EQ(*draw.Get<glm::mat4>("uViewProj"), viewProj);
        ASSERT_NE(draw.Get<glm::vec2>("_GrassMapOffset"), nullptr);
        EXPECT_EQ(*draw.Get<glm::vec2>("_GrassMapOffset"), glm::vec2(0, 0));
        // The mask's place is given in metres, 10 x 4, and not in its 20 x 8 texels.
        EXPECT_EQ(*draw.Get<glm::vec2>("_GrassMapSize"), glm::vec2(10, 4));
        const auto* mask = draw.Get<std::shared_ptr<engine::Texture2D>>("_GrassMap");
        ASSERT_NE(mask, nullptr);
        // The same texture object as the map's, not a copy, so a cut needs an upload but no new
        // binding.
        EXPECT_EQ(*mask, patch.island.map.Texture().AsTexture());
        EXPECT_EQ((*mask)->Format(), engine::ETextureFormat::R8);
        EXPECT_EQ((*mask)->Filter(), engine::EFilterMode::Point);
        EXPECT_NE(draw.Get<std::shared_ptr<engine::Texture2D>>("_Noise"), nullptr);
    }
    // The patch has one level, so the two chunk draws together hold all of that level's vertices.
    EXPECT_EQ(vertices, patch.renderer->Batches().VertexCount(0));

    // Nothing changed: no upload. Then the right chunk is mown away: one draw, one upload, and
    // the cut grass flies up as particles drawn with the same shader.
    device.BeginFrame(size);
    patch.renderer->Draw();
    EXPECT_EQ(patch.renderer->MaskUploads(), 1);
    patch.particles->_spawnRatio1 = 1.0f;
    FakeEraser eraser;
    // Reaches 2.5 metres to both sides of z 2, which covers all 4 metres of depth and clears the
    // chunk from x 8. It also bites into the first chunk, but grass there still stands, so that
    // chunk is drawn: one draw of blades, one of particles.
    eraser.Sweep({8.0f, 2.0f}, {10.5f, 2.0f}, 2.5f);
    patch.island.map.AddCircleEraser(eraser);
    patch.island.map.EraseFrame();
    ASSERT_EQ(patch.renderer->Batches().Chunks()[1].standing, 0);
    device.BeginFrame(size);
    patch.renderer->Draw();
    EXPECT_EQ(patch.renderer->MaskUploads(), 2);
    ASSERT_EQ(device.Draws().size(), 2u);
    const engine::NullDevice::DrawRecord& particles = device.Draws()[1];
    ASSERT_NE(particles.Get<int>("uParticles"), nullptr);
    EXPECT_EQ(*particles.Get<int>("uParticles"), 1);
    const int count = patch.particles->Emitter1().EmittedCount() + patch.particles->Emitter2().EmittedCount();
    EXPECT_GT(count, 0);
    // A square is two triangles of three vertices, with nothing shared.
    EXPECT_EQ(particles.vertexCount, static_cast<size_t>(6 * count));
    EXPECT_EQ(particles.inputs, inputs);

    // Each particle is a camera-facing square of 0.1 m around it (new, so full size), in its colour.
    const glm::vec3 forward = glm::normalize(glm::vec3(5.0f, 0.0f, 2.0f) - camera.Position());
    const auto& corners = particles.mesh->Vertices();
    const auto& colours = particles.mesh->Channels()[1].values;
    // Runs on across both emitters, because their squares follow one another in a single mesh.
    size_t k = 0;
    for (GrassParticleEmitter* emitter : {&patch.particles->Emitter1(), &patch.particles->Emitter2()})
        for (const GrassParticleEmitter::Particle& p : emitter->Particles()) {
            SCOPED_TRACE(k);
            // The four distinct corners are vertices 0, 1, 2 and 5; 3 and 4 repeat corners for the
            // second triangle.
            const glm::vec3 q0 = corners[6 * k].position, q1 = corners[6 * k + 1].position;
            const glm::vec3 q2 = corners[6 * k + 2].position, q3 = corners[6 * k + 5].position;
            const glm::vec3 centre = (q0 + q1 + q2 + q3) * 0.25f;
            EXPECT_NEAR(glm::distance(centre, p.position), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(q1 - q0), 0.1f, 1e-5f);
            EXPECT_NEAR(glm::length(q3 - q0), 0.1f, 1e-5f);
            // Both sides are at right angles to the view direction, which is what makes the square
            // face the camera.
            EXPECT_NEAR(glm::dot(q1 - q0, forward), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::dot(q3 - q0, forward), 0.0f, 1e-5f);
            EXPECT_GT((q3 - q0).y, 0.0f);  // up the screen
            // Colours are three floats for each of 6 vertices, so a particle takes 18 and offset 1
            // is the green of its first vertex.
            EXPECT_NEAR(colours[18 * k + 1], p.color[1] / 255.0f, 1e-6f);
            ++k;
        }
    EXPECT_EQ(k, static_cast<size_t>(count));
}

// The camera stands at z 10 and looks towards larger z, so chunk 0, from z 0 to 8, is culled.
// Draws come level by level, the near chunks at the first level and then the far ones at the
// second.
TEST(GrassRendererTest, ChunksBehindTheCameraAreSkippedAndFarOnesDrawAtTheSecondLevel) {
    engine::testing::FramePump pump;
    engine::NullDevice device;
    device.KeepDraws(true);
    engine::Renderer view(pump.App(), device, nullptr);
    view.MainCamera().SetPosition({4.0f, 3.0f, 10.0f});
    view.MainCamera().LookAt({4.0f, 0.0f, 24.0f});
    GrassPatch patch(pump, RectInt(0, 0, 8, 40), 2, 0.05f, true);
    pump.Pump(1);
    const auto& chunks = patch.renderer->Batches().Chunks();
    ASSERT_EQ(chunks.size(), 5u);  // along z, 8 metres each
    patch.renderer->Draw();
    // Chunk 0 lies behind the camera; 1 and 2 are nearer than LodDistance, 3 and 4 farther.
    EXPECT_EQ(patch.renderer->DrawnChunks(0), 2);
    EXPECT_EQ(patch.renderer->DrawnChunks(1), 2);
    ASSERT_EQ(device.Draws().size(), 4u);
    EXPECT_EQ(device.Draws()[0].vertexCount, chunks[1].lods[0].size());
    EXPECT_EQ(device.Draws()[1].vertexCount, chunks[2].lods[0].size());
    EXPECT_EQ(device.Draws()[2].vertexCount, chunks[3].lods[1].size());
    EXPECT_EQ(device.Draws()[3].vertexCount, chunks[4].lods[1].size());
    // A full chunk has 64 cells, so 64 x 4 x 3 = 768 vertices at the first level against 64 x 3 =
    // 192 at the second.
    EXPECT_LT(chunks[4].lods[1].size(), chunks[4].lods[0].size());
}

// Culling and level choice are switched off and back on separately. With neither, 5 chunks are
// drawn at both levels; with culling back, chunk 0 drops out of both; with the choice back, the
// remaining 4 split into 2 and 2.
TEST(GrassRendererTest, WhileTheCameraCullsNothingAndNoLevelIsChosenEveryLevelOfEveryChunkIsDrawn) {
    engine::testing::FramePump pump;
    engine::NullDevice device;
    engine::Renderer view(pump.App(), device, nullptr);
    engine::Camera& camera = view.MainCamera();
    camera.SetPosition({4.0f, 3.0f, 10.0f});
    camera.LookAt({4.0f, 0.0f, 24.0f});
    GrassPatch patch(pump, RectInt(0, 0, 8, 40), 2, 0.05f, true);
    pump.Pump(1);
    ASSERT_EQ(patch.renderer->Batches().Chunks().size(), 5u);
    // Replaces the matrix used for culling alone; the camera keeps its place and view, so
    // resetting it brings back the same culling as before.
    camera.SetCullingMatrix(IslandController::UploadCullingMatrix(camera.View()));
    view.SetLodSelection(false);
    patch.renderer->Draw();
    EXPECT_EQ(patch.renderer->DrawnChunks(0), 5);
    EXPECT_EQ(patch.renderer->DrawnChunks(1), 5);

    camera.ResetCullingMatrix();
    patch.renderer->Draw();  // culled again, levels still both
    EXPECT_EQ(patch.renderer->DrawnChunks(0), 4);
    EXPECT_EQ(patch.renderer->DrawnChunks(1), 4);
    view.SetLodSelection(true);
    patch.renderer->Draw();
    EXPECT_EQ(patch.renderer->DrawnChunks(0), 2);
    EXPECT_EQ(patch.renderer->DrawnChunks(1), 2);
}

TEST(GrassMaskTextureTest, BytesLiveInAPointSampledSingleChannelTexture) {
    GrassMaskTexture mask(3, 2, 255);
    EXPECT_EQ(mask.Width(), 3);
    EXPECT_EQ(mask.Height(), 2);
    const engine::Texture2D& texture = *mask.AsTexture();
    EXPECT_EQ(texture.Format(), engine::ETextureFormat::R8);
    EXPECT_EQ(texture.Filter(), engine::EFilterMode::Point);
    EXPECT_EQ(texture.Wrap(), engine::EWrapMode::Clamp);
    EXPECT_EQ(texture.Bytes(), std::vector<std::uint8_t>(6, 255));
    // The mask writes straight into the texture's storage, with no second buffer to keep in step.
    EXPECT_EQ(mask.Data(), texture.Bytes().data());

    // In-place writes wait for Apply, which bumps the version once.
    const std::uint64_t version = mask.Version();
    // A write is visible to readers of the bytes at once, but the version stays put until Apply.
    // Code that watches the version would miss a change made without it.
    mask.Set(2, 1, 0);
    mask.Data()[0] = 7;
    EXPECT_EQ(mask.Version(), version);
    EXPECT_EQ(mask.Get(2, 1), 0);
    EXPECT_EQ(texture.GetPixel(2, 1).r, 0);  // row 1 of the texture
    EXPECT_EQ(texture.GetPixel(0, 0).r, 7);
    mask.Apply();
    EXPECT_EQ(mask.Version(), version + 1);
    EXPECT_EQ(texture.Version(), version + 1);
}

// A side of zero or less is reported as 0, yet a texture still exists behind the mask, filled with
// 0. The fill value 255 is ignored, so an empty mask reads as cut ground.
TEST(GrassMaskTextureTest, AnEmptyMaskIsOneCutTexelAndCopiesOwnTheirBytes) {
    for (glm::ivec2 size : {glm::ivec2(0, 0), glm::ivec2(0, 4), glm::ivec2(4, -1)}) {
        SCOPED_TRACE(size.x * 10 + size.y);
        const GrassMaskTexture empty(size.x, size.y, 255);
        EXPECT_EQ(empty.Width(), std::max(0, size.x));
        EXPECT_EQ(empty.Height(), std::max(0, size.y));
        EXPECT_EQ(empty.AsTexture()->Bytes(),
                  std::vector<std::uint8_t>(empty.AsTexture()->Width() * empty.AsTexture()->Height(), 0));
    }
    EXPECT_EQ(GrassMaskTexture().Width(), 0);

    GrassMaskTexture mask(2, 2, 255);
    GrassMaskTexture copy = mask;
    // Were the texture shared, this write would cut the same texel in the original.
    copy.Set(0, 0, 0);
    EXPECT_EQ(mask.Get(0, 0), 255);
    EXPECT_NE(copy.AsTexture(), mask.AsTexture());
    GrassMaskTexture assigned(1, 1);
    // Assignment takes over the size as well, 1 x 1 becoming 2 x 2, and again gives the target
    // bytes of its own.
    assigned = copy;
    EXPECT_EQ(assigned.Width(), 2);
    EXPECT_EQ(assigned.Get(0, 0), 0);
    assigned.Set(1, 1, 9);
    EXPECT_EQ(copy.Get(1, 1), 255);
    const auto* self = &assigned;
    // Assigning a mask to itself must keep its bytes; freeing the old ones before copying would
    // lose the 9.
    assigned = *self;
    EXPECT_EQ(assigned.Get(1, 1), 9);
}

// Draws for real through Mesa (X when there is a display, else SDL's offscreen driver); skipped
// without GL. Set MOWLAND_SHOT_DIR to keep the picture as grass_view.png there.
TEST(GrassRendererGl, StandingBladesShowAndMownOnesAreGone) {
    // The last argument 0 leaves a driver already chosen in the environment untouched.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    engine::WindowSettings settings;
    settings.width = 96;
    settings.height = 96;
    settings.vsync = false;
    auto window = engine::Window::Open(settings, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 here: " << error;
    {
        // Device, application and renderer live in an inner block, so they are destroyed while the
        // window and its GL context still exist.
        engine::GlDevice device;
        engine::Application app(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        engine::testing::FramePump pump(app);
        engine::Renderer view(app, device, window.get());
        view.SetKeepLastFrame(true);
        engine::Camera& camera = view.MainCamera();
        camera.SetBackground({0, 0, 0, 1});
        camera.SetPosition({4.0f, 5.0f, -3.0f});
        camera.LookAt({4.0f, 0.0f, 4.0f});
        // Blades 0.2 metres wide, four times the default, so that they fill enough pixels of a 96
        // x 96 picture.
        GrassPatch patch(pump, RectInt(0, 0, 8, 8), 4, 0.2f);
        patch.particles->_spawnRatio1 = patch.particles->_spawnRatio2 = 0.0f;  // the cut half stays empty
        pump.Pump(1);
        // The far half (z from 4) mown.
        patch.island.map.Erase({glm::vec2(0.0f, 4.0f), glm::vec2(8.0f, 8.0f)}, [](glm::vec2) { return true; });
        pump.Pump(2);
        // A reference into the renderer, so no more frames are pumped while the picture is being
        // examined.
        const engine::Image& shot = view.LastFrame();
        ASSERT_EQ(shot.Width(), 96);
        if (const char* dir = std::getenv("MOWLAND_SHOT_DIR")) {
            std::string saveError;
            EXPECT_TRUE(shot.SavePng(std::string(dir) + "/grass_view.png", saveError)) << saveError;
        }
        // From world to pixel: the division by w gives -1..1, which is scaled to 96 pixels, so the
        // middle lands on (48, 48). Y is turned round because image rows count from the top. The
        // aspect of 1 matches the square window.
        auto project = [&](glm::vec3 p) {
            const glm::vec4 clip = camera.Projection(1.0f) * camera.View() * glm::vec4(p, 1.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            return glm::ivec2((ndc.x * 0.5f + 0.5f) * 96, (0.5f - ndc.y * 0.5f) * 96);
        };
        // Share of grass-green pixels in a 9 x 9 window around a point of the lawn.
        auto green = [&](glm::vec3 p) {
            const glm::ivec2 c = project(p);
            int n = 0;
            for (int y = c.y - 4; y <= c.y + 4; ++y)
                for (int x = c.x - 4; x <= c.x + 4; ++x) {
                    const engine::Color32 px = shot.GetPixel(x, y);
                    // Counts a pixel when green is the strongest channel and above 60, which rules
                    // out the black background.
                    n += px.g > 60 && px.g > px.r && px.g > px.b;
                }
            return n / 81.0f;
        };
        // The first point is well inside the standing half, the second 2.5 metres beyond the cut
        // at z 4, far enough that blades at its edge do not reach into the window.
        EXPECT_GT(green({4.0f, 0.2f, 2.0f}), 0.25f);
        EXPECT_EQ(green({4.0f, 0.2f, 6.5f}), 0.0f);
        EXPECT_GT(patch.renderer->DrawnChunks(0), 0);
    }
}

}  // namespace
}  // namespace game::testing
