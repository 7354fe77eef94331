#include "game/scenes/GameScenes.h"
#include "game/analytics/GameplayAnalytics.h"
#include "game/analytics/MetaplayAnalytics.h"

#include "core/config/RootConfig.h"
#include "core/startup/Environment.h"
#include "core/startup/GameExit.h"
#include "core/startup/SplashScreen.h"
#include "core/utils/Layers.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/Assets.h"
#include "engine/ui/UiSystem.h"
#include "farm/buildings/BuildingsZone.h"
#include "farm/layout/FarmLayout.h"
#include "farm/trolley/TrolleyLayout.h"
#include "farm/trolley/TrolleyPrefab.h"
#include "game/bindings/BoostBindings.h"
#include "game/bindings/FarmBindings.h"
#include "game/bindings/UiBindings.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/installers/FarmerBackpackInstaller.h"
#include "game/installers/GrassInstaller.h"
#include "game/installers/IslandSceneInstaller.h"
#include "game/installers/MainSceneInstaller.h"
#include "game/installers/PlatformSceneInstaller.h"
#include "game/scenes/IslandGrassRecord.h"
#include "game/scenes/IslandGroundMesh.h"
#include "hero/avatars/HeroAvatarFarmerSwitcher.h"
#include "hero/prefab/HeroPrefab.h"
#include "sdk/core/QuorlaneBootstrap.h"
#include "ui/JoystickView.h"
#include "ui/SplashPicture.h"
#include "ui/Veil.h"
#include "ui/tutorial/PathArrow.h"
#include "ui/tutorial/TutorialHintsPrefab.h"
#include "world/gen/GroundTexGen.h"
#include "world/gen/IslandData.h"
#include "world/grass/GrassBendTextures.h"
#include "world/grass/GrassBender.h"
#include "world/grass/GrassCell.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMap.h"
#include "world/grass/GrassParticles.h"
#include "world/grass/GrassRenderer.h"
#include "world/hay/Hay.h"
#include "world/hub/IslandController.h"
#include "world/hub/WaterSurface.h"
#include "world/props/PropPrefabs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace game {

namespace {
constexpr float kSlabDepth = 1.0f;
// The ground colour plane lies this far over the slabs' tops.
constexpr float kColourPlaneHeight = 0.01f;
constexpr std::size_t kGroundBuildSteps = 8;
// Invisible walls: high enough that nothing drives over them.
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 0.4f;
// The walking mower's lane over the bridge, wall centre to wall centre.
constexpr float kMowerBridgeWidth = 2.8f;
// How far onto the bridge the farmer switch line lies from the bridge's farm end.
constexpr float kSwitchLineInset = 0.4f;
constexpr glm::vec3 kHeroStart{0.0f, 0.0f, -1.2f};
// How far the camera may get from the middle of the water (islands and the platform are smaller).
constexpr float kCameraReach = 100.0f;
constexpr float kFlatOnGround = 0.05f;

// A solid box with its centre and full size in world units.
void AddWall(engine::GameObject& parent, const char* name, const glm::vec3& centre, const glm::vec3& size) {
    engine::GameObject& wall = parent.CreateChild(name);
    wall.GetTransform().SetPosition(centre);
    wall.AddComponent<engine::BoxCollider>(size);
}

// The outer side walls of one island cell: every side that shows, except the entrance walls of
// the bottom row. Each runs one thickness past the cell's corners so outer corners close.
void AddCellWalls(engine::GameObject& parent, const IslandCellData& cell) {
    const glm::vec2 min(cell.Pos);
    const glm::vec2 size(cell.Scale);
    const float t = kWallThickness, h = kWallHeight;
    for (EDir side : {EDir::Up, EDir::Left, EDir::Down, EDir::Right}) {
        if (!cell.IsSideActive(side) || (side == EDir::Down && !cell.DownCollider)) continue;
        glm::vec3 centre(min.x + size.x * 0.5f, h * 0.5f, min.y + size.y * 0.5f);
        glm::vec3 extent(size.x + 2 * t, h, size.y + 2 * t);
        switch (side) {
            case EDir::Up:
                centre.z = min.y + size.y + t * 0.5f;
                extent.z = t;
                break;
            case EDir::Down:
                centre.z = min.y - t * 0.5f;
                extent.z = t;
                break;
            case EDir::Left:
                centre.x = min.x - t * 0.5f;
                extent.x = t;
                break;
            default:
                centre.x = min.x + size.x + t * 0.5f;
                extent.x = t;
                break;
        }
        AddWall(parent, "Wall", centre, extent);
    }
}
}  // namespace

GameScenes::GameScenes(engine::Application& app, std::shared_ptr<const RootConfig> config, ProjectContainer project,
                       engine::UiLayer* ui, const engine::Input* input, ScenePalette palette)
    : _app(app),
      _config(std::move(config)),
      _project(std::move(project)),
      _ui(ui),
      _input(input),
      _palette(std::move(palette)) {
    if (!_config || !_project)
        throw std::invalid_argument("GameScenes needs the configuration and the project context");
}

void GameScenes::RegisterAll() {
    RegisterTemplates(_app.Prefabs());
    HeroPrefab::RegisterTemplates(_app.Prefabs());
    RegisterBoostTemplates(_app.Prefabs(), *_config->Boosts);
    PathArrow::RegisterTemplate(_app.Prefabs(), PathArrow::TemplateFor(_config->Tutorial->ArrowPrefab));
    const ScenesConfig& scenes = *_config->Scenes;
    auto& manager = _app.Scenes();
    manager.RegisterScene(scenes.Splash, [this](engine::Scene& s) { BuildSplash(s); });
    manager.RegisterScene(scenes.Main, [this](engine::Scene& s) {
        BuildMain(s);
        if (_afterBuild) _afterBuild(s);
    });
    manager.RegisterScene(scenes.Platform, [this](engine::Scene& s) {
        BuildPlatform(s);
        if (_afterBuild) _afterBuild(s);
    });
    for (std::size_t i = 0; i < scenes.Islands.size(); ++i) {
        const int index = static_cast<int>(i);
        manager.RegisterScene(scenes.Islands[i], [this, index](engine::Scene& s) {
            BuildIsland(s, index);
            if (_afterBuild) _afterBuild(s);
        });
    }
}

// A template registered elsewhere (a richer one) is kept.
void GameScenes::RegisterTemplates(engine::PrefabRegistry& prefabs) {
    if (!prefabs.Has(GrassCellTemplate))
        prefabs.Register(GrassCellTemplate, [](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateGameObject(GrassCellTemplate);
            object.AddComponent<GrassCell>();
            return object;
        });
    if (!prefabs.Has(HayTemplate))
        prefabs.Register(HayTemplate, [](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateGameObject(HayTemplate);
            object.AddComponent<Hay>();
            return object;
        });
    // The tutorial's path arrow; a record naming another template registers that one too.
    PathArrow::RegisterTemplate(prefabs, PathArrow::TemplateFor(""));
}

engine::di::Container* GameScenes::SceneContainer(engine::Application& app, const std::string& sceneName) {
    engine::Scene* scene = app.Scenes().GetSceneByName(sceneName);
    if (!scene) return nullptr;
    engine::GameObject* object = scene->Find(ContextObjectName, true);
    auto* context = object ? object->GetComponent<engine::di::SceneContext>() : nullptr;
    return context && context->IsBuilt() ? &context->GetContainer() : nullptr;
}

engine::di::Container& GameScenes::ParentContainer(const std::string& parentScene) const {
    engine::di::Container* parent = SceneContainer(_app, parentScene);
    if (!parent) throw engine::di::DiError("Scene '" + parentScene + "' has no built context to be the parent");
    return *parent;
}

// A scene whose data lacks a bound component cannot run: the run ends with the context's error.
void GameScenes::FailContext(const std::string& scene, const std::string& error) {
    std::string message = fmt::format("The context of scene '{}' could not be built: {}", scene, error);
    engine::Log::Error("{}", message);
    std::shared_ptr<GameExit> exit;
    try {
        exit = _project().TryResolve<GameExit>();
    } catch (const std::exception&) {
    }
    if (exit) exit->Fail(ContextBuildFailedExitCode, std::move(message));
    _app.Quit();
}

// The splash context waits for the SDK: the splash screen runs it (and the project context).
void GameScenes::BuildSplash(engine::Scene& scene) {
    auto& context = scene.CreateGameObject(ContextObjectName).AddComponent<engine::di::SceneContext>(nullptr, false);
    scene.CreateGameObject("QuorlaneBootstrap").AddComponent<sdk::QuorlaneBootstrap>();
    engine::GameObject& splash = scene.CreateGameObject("SplashScreen");
    engine::GameObject& splashPicture = splash.CreateChild("SplashPicture");
    splashPicture.AddComponent<SplashPicture>(SplashPicture::Kind::Splash, _ui);
    engine::GameObject& loadingPicture = splash.CreateChild("LoadingPicture");
    loadingPicture.AddComponent<SplashPicture>(SplashPicture::Kind::Loading, _ui);
    loadingPicture.SetActive(false);
    splash.AddComponent<SplashScreen>(context, splashPicture, loadingPicture, _project);
}

void GameScenes::BuildMain(engine::Scene& scene) {
    auto& context = scene.CreateGameObject(ContextObjectName).AddComponent<engine::di::SceneContext>(&_project(), true);
    context.SetOnBuildFailed([this, name = scene.Name()](const std::string& error) { FailContext(name, error); });
    context.AddInstaller<MainSceneInstaller>();
    scene.CreateGameObject("Veil").AddComponent<Veil>(_ui, _config->Timings->LoadingScreenRotationDuration);
    scene.CreateGameObject("GameplayAnalytics").AddComponent<GameplayAnalytics>();
    scene.CreateGameObject("MetaplayAnalytics").AddComponent<MetaplayAnalytics>();
    engine::GameObject& joystick = scene.CreateGameObject("Joystick");
    auto& stick = joystick.AddComponent<engine::Joystick>(_input);
    // A press on the interface, or any while the veil is up, is not the stick's.
    stick.SetGate(engine::ui::UiSystem::Of(_app));
    joystick.AddComponent<JoystickView>(stick, _ui);
    // The screens, the locked-building notice and the reward labels; the world map has one tile
    // per island of a world.
    BuildUiMain(scene, _ui, static_cast<int>(_config->Scenes->Islands.size()));
    // The tutorial's hints over the game.
    TutorialHintsPrefab::BuildMain(scene, *_config->Tutorial);
}

void GameScenes::BuildPlatform(engine::Scene& scene) {
    auto& context = scene.CreateGameObject(ContextObjectName)
                        .AddComponent<engine::di::SceneContext>(&ParentContainer(_config->Scenes->Main), true);
    context.SetOnBuildFailed([this, name = scene.Name()](const std::string& error) { FailContext(name, error); });
    context.AddInstaller<PlatformSceneInstaller>();
    AddEnvironment(scene);
    AddPlatformGround(scene);
    AddShore(scene, nullptr);
    // The hero waits on the bridge end, facing the island it mows.
    engine::GameObject& hero = HeroPrefab::Build(scene);
    hero.GetTransform().SetPosition(kHeroStart);
    FarmerBackpackInstaller::Attach(hero);
    // The farm's buildings and zones; the camera rig widens its view in the buildings zone.
    BuildFarmPlatform(scene, *_config->FeatureFlags);
    engine::GameObject* zone = scene.Find("BuildingsZone", true);
    CameraRigPrefab::Build(scene, zone ? zone->GetComponent<BuildingsZone>() : nullptr);
    // The tutorial's paths to the buildings and its camera fly-overs.
    TutorialHintsPrefab::BuildPlatform(scene);
}

// The island's context is built in the load's last step rather than when the scene wakes, so a
// context that cannot be built fails the island load (and the scene sequence's fallback applies).
void GameScenes::BuildIsland(engine::Scene& scene, int) {
    auto& context = scene.CreateGameObject(ContextObjectName)
                        .AddComponent<engine::di::SceneContext>(&ParentContainer(_config->Scenes->Platform), false);
    context.AddInstaller<IslandSceneInstaller>();
    context.AddInstaller<GrassInstaller>();
    AddEnvironment(scene);
    // The island's water: its own colours in odd worlds, the alternative ones in even worlds.
    scene.CreateGameObject("IslandController").AddComponent<IslandController>(_palette.OddWorlds, _palette.EvenWorlds);
    AddIslandGround(scene);
    // The island's trolley station, tracks and trolley, where the layout has them.
    if (!_trolleys) _trolleys = std::make_unique<TrolleyLayout>(TrolleyLayout::Load());
    if (auto it = _trolleys->Stations.find(scene.Name()); it != _trolleys->Stations.end())
        TrolleyPrefab::Build(scene, it->second, _trolleys->Values);
    if (!_props) _props = std::make_unique<PropLayout>(PropLayout::Load());
    if (auto it = _props->Islands.find(scene.Name()); it != _props->Islands.end())
        for (const PropPlacement& prop : it->second) PropPrefabs::Build(scene, prop);
    engine::Ref<engine::di::SceneContext> contextRef(context);
    scene.AddBuildStep([this, contextRef](engine::Scene& built) {
        if (!contextRef) throw engine::di::DiError("The context of island scene '" + built.Name() + "' is gone");
        try {
            contextRef->Build();
        } catch (const engine::di::DiError& e) {
            FailContext(built.Name(), e.what());
            throw;
        }
        IslandSceneInstaller::Start(contextRef->GetContainer());
    });
}

// The generated island's cells as slabs whose tops are the ground plane (y = 0), drawn as one
// mesh of the faces that can show. An island without its generated file, or with one that does
// not read, fails the load naming the file.
void GameScenes::AddIslandGround(engine::Scene& scene) {
    engine::GameObject& ground = scene.CreateGameObject("Ground");
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetColor(_palette.Ground);
    // The slabs' sides would fill the shadow map and shade nothing: all else stands above.
    material->SetCastsShadows(false);
    auto& assets = engine::Assets::Shared();
    if (!assets.Exists(IslandData::kFolder, scene.Name()))
        throw std::runtime_error(fmt::format("Island scene '{}' has no island file {}/{}.json", scene.Name(),
                                             IslandData::kFolder, scene.Name()));
    IslandData island;
    engine::RecordErrors errors;
    if (!LoadIslandData(scene.Name(), island, errors, assets)) throw std::runtime_error(errors.Joined());
    scene.CreateGameObject("IslandGrassRecord").AddComponent<IslandGrassRecord>(island.Level);
    const std::optional<RectInt> painted = AddGroundColours(scene, island);
    AddShore(scene, &island);
    AddGrass(scene, island.GrassBlocks);
    FrameIsland(island);
    ground.CreateChild("IslandSlabs")
        .AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(IslandGroundMesh(
                                                island.IslandCells, kSlabDepth, painted, kColourPlaneHeight)),
                                            material);
    // The cells' solid boxes and walls, spread over a few frames so the loading veil's progress moves.
    auto cells = std::make_shared<std::vector<IslandCellData>>(std::move(island.IslandCells));
    const std::size_t perStep = std::max<std::size_t>(1, (cells->size() + kGroundBuildSteps - 1) / kGroundBuildSteps);
    engine::Ref<engine::GameObject> groundRef(ground);
    for (std::size_t first = 0; first < cells->size(); first += perStep) {
        scene.AddBuildStep([cells, first, perStep, groundRef](engine::Scene&) {
            engine::GameObject* parent = groundRef.Get();
            if (!parent) return;
            const std::size_t last = std::min(cells->size(), first + perStep);
            for (std::size_t i = first; i < last; ++i) {
                const IslandCellData& cell = (*cells)[i];
                engine::GameObject& slab = parent->CreateChild("IslandCell");
                const glm::vec3 size(static_cast<float>(cell.Scale.x), kSlabDepth, static_cast<float>(cell.Scale.y));
                slab.GetTransform().SetPosition(
                    glm::vec3(static_cast<float>(cell.Pos.x), 0.0f, static_cast<float>(cell.Pos.y)) +
                    glm::vec3(size.x * 0.5f, -kSlabDepth * 0.5f, size.z * 0.5f));
                slab.AddComponent<engine::BoxCollider>(size);
                AddCellWalls(*parent, cell);
            }
        });
    }
}

// One grass cell per generated block, each showing its type's material at every level of detail
// (only the first for the island's near rows); the blocks of the two bottom rows stay inactive.
void GameScenes::AddGrass(engine::Scene& scene, const std::vector<GrassBlockData>& blocks) {
    engine::GameObject& grass = scene.CreateGameObject(GrassObjectName);
    const GrassTypesConfig& types = *_config->GrassTypes;
    const std::size_t lods = _config->Grass->LODs.size();
    std::vector<EGrass> missing;
    for (const GrassBlockData& block : blocks) {
        auto type = types.Types.find(block.Type);
        if (type == types.Types.end()) {
            if (std::find(missing.begin(), missing.end(), block.Type) == missing.end()) {
                missing.push_back(block.Type);
                engine::Log::Warning(
                    "Island scene '{}': grass type {} has no grass-type entry; its blocks are left out", scene.Name(),
                    static_cast<int>(block.Type));
            }
            continue;
        }
        engine::GameObject& object = _app.Prefabs().Instantiate(type->second.Prefab, grass.GetTransform());
        auto* cell = object.GetComponent<GrassCell>();
        if (!cell) throw std::runtime_error("Grass template '" + type->second.Prefab + "' has no GrassCell component");
        object.GetTransform().SetPosition(
            glm::vec3(static_cast<float>(block.Pos.x), 0.0f, static_cast<float>(block.Pos.y)));
        cell->Type = block.Type;
        cell->LODs.assign(lods, GrassCellLod{type->second.Material});
        if (block.Lod0Only)
            for (std::size_t l = 1; l < lods; ++l) cell->LODs[l].Enabled = false;
        if (!block.Active) object.SetActive(false);
    }
    // The manager starts before the renderer, so the cells have their materials when it bakes.
    grass.AddComponent<GrassManager>();
    grass.AddComponent<GrassMap>();
    grass.AddComponent<GrassBender>();
    grass.AddComponent<GrassBendTextures>();
    auto& particles = grass.AddComponent<GrassParticles>();
    grass.AddComponent<GrassRenderer>().SetParticles(&particles);
}

// The ground colour texture, one texel per grass cell, on a plane just above the slabs: each
// grass type's ground line shows where its grass grows; cells without grass keep the ground's
// own colour.
std::optional<RectInt> GameScenes::AddGroundColours(engine::Scene& scene, const IslandData& island) {
    GroundTexGen generator(_config->GrassTypes, island.GrassBlocks);
    std::shared_ptr<const GroundTexture> painted;
    glm::vec2 offset{0.0f};
    generator.SetMaterialHook([&](const std::shared_ptr<const GroundTexture>& texture, glm::vec2 at) {
        painted = texture;
        offset = at;
    });
    generator.Start();
    if (!painted || painted->Width == 0 || painted->Height == 0) return std::nullopt;

    // Texture rows run from the lowest world row up; the plane's v runs the other way.
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const engine::Color32 ground{channel(_palette.Ground.r), channel(_palette.Ground.g), channel(_palette.Ground.b),
                                 255};
    auto texture = std::make_shared<engine::Texture2D>(painted->Width, painted->Height);
    texture->SetFilter(engine::EFilterMode::Point);
    texture->SetWrap(engine::EWrapMode::Clamp);
    for (int y = 0; y < painted->Height; ++y) {
        for (int x = 0; x < painted->Width; ++x) {
            engine::Color32 c = painted->At(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) c = ground;
            texture->SetPixel(x, painted->Height - 1 - y, c);
        }
    }
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit());
    material->SetColor(glm::vec4(1.0f));
    material->SetTexture(GroundTexGen::kColorTex, texture);
    material->SetTexture("uMainTex", texture);

    const glm::vec2 size(static_cast<float>(painted->Width), static_cast<float>(painted->Height));
    engine::GameObject& plane = scene.CreateGameObject("GroundColours");
    plane.GetTransform().SetPosition(glm::vec3(offset.x + size.x * 0.5f, kColourPlaneHeight, offset.y + size.y * 0.5f));
    plane.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(engine::Mesh::Plane(size)), material);
    // The whole metres the plane lies over.
    const glm::ivec2 lo(static_cast<int>(std::ceil(offset.x)), static_cast<int>(std::ceil(offset.y)));
    const glm::ivec2 hi(static_cast<int>(std::floor(offset.x + size.x)),
                        static_cast<int>(std::floor(offset.y + size.y)));
    return RectInt(lo, hi - lo);
}

// Without a camera rig on the platform (tests, tools), the view takes in the whole island from
// the south, high and tilted as a phone game looks at its field.
void GameScenes::FrameIsland(const IslandData& island) {
    engine::Renderer* renderer = engine::Renderer::Of(_app);
    if (!renderer) return;
    engine::Scene* platform = _app.Scenes().GetSceneByName(_config->Scenes->Platform);
    if (platform && platform->Find(CameraRigPrefab::Name, true)) return;
    const glm::vec2 min(island.IslandRect.min);
    const glm::vec2 size(island.IslandRect.size);
    const glm::vec3 centre(min.x + size.x * 0.5f, 0.0f, min.y + size.y * 0.5f);
    const float reach = std::max(size.x, size.y);
    engine::Camera& camera = renderer->MainCamera();
    camera.SetPosition(centre + glm::vec3(0.0f, reach * 1.1f, -reach * 0.75f));
    camera.LookAt(centre);
}

// Solid ground under the platform and its bridge (the farm draws them), walls along the bridge's
// sides and across the island's entrance beside it, and around the platform, so the hero only
// leaves the island over the bridge and never falls off the platform.
void GameScenes::AddPlatformGround(engine::Scene& scene) {
    const FarmLayout layout = FarmLayout::Load();
    engine::GameObject& ground = scene.CreateGameObject("PlatformGround");
    const float t = kWallThickness, h = kWallHeight, y = kWallHeight * 0.5f;
    AddWall(ground, "Ground", layout.Ground.Center, layout.Ground.Size);
    AddWall(ground, "Bridge", layout.Bridge.Center, layout.Bridge.Size);
    const glm::vec3 g0 = layout.Ground.Center - layout.Ground.Size * 0.5f, g1 = g0 + layout.Ground.Size;
    const glm::vec3 b0 = layout.Bridge.Center - layout.Bridge.Size * 0.5f, b1 = b0 + layout.Bridge.Size;
    const float reach = 200.0f;  // wider than any island
    // Bridge sides, from the platform to the island: they stand the avatar's width apart (the
    // driver's is the bridge's own width).
    engine::GameObject& borders = ground.CreateChild("BridgeBorders");
    borders.GetTransform().SetPosition({(b0.x + b1.x) * 0.5f, y, (b0.z + b1.z) * 0.5f});
    engine::GameObject& left = borders.CreateChild("BridgeWall");
    engine::GameObject& right = borders.CreateChild("BridgeWall");
    for (engine::GameObject* wall : {&left, &right})
        wall->AddComponent<engine::BoxCollider>(glm::vec3(t, h, b1.z - b0.z));
    const float driverWidth = (b1.x - b0.x) + t;
    borders.AddComponent<BridgeBorders>(driverWidth, std::min(driverWidth, kMowerBridgeWidth), &left.GetTransform(),
                                        &right.GetTransform());
    // The switch line at the bridge's farm end.
    engine::GameObject& line = ground.CreateChild("FarmerSwitchLine");
    line.SetLayer(Layers::AvatarSwitch);
    line.GetTransform().SetPosition({(b0.x + b1.x) * 0.5f, 1.0f, b0.z + kSwitchLineInset});
    line.AddComponent<engine::BoxCollider>(glm::vec3(b1.x - b0.x, 2.0f, 0.2f)).SetIsTrigger(true);
    line.AddComponent<HeroAvatarFarmerSwitcher>();
    for (float side : {-1.0f, 1.0f}) {
        const float bx = side < 0 ? b0.x : b1.x, gx = side < 0 ? g0.x : g1.x;
        // The island's entrance line beside the bridge.
        AddWall(ground, "ShoreWall", {bx + side * reach * 0.5f, y, b1.z - t * 0.5f}, {reach, h, t});
        // The platform's front edge beside the bridge, and its side.
        const float front = std::abs(gx - bx) + t;
        AddWall(ground, "PlatformWall", {bx + side * front * 0.5f, y, g1.z + t * 0.5f}, {front, h, t});
        AddWall(ground, "PlatformWall", {gx + side * t * 0.5f, y, (g0.z + g1.z) * 0.5f}, {t, h, g1.z - g0.z + 2 * t});
    }
    AddWall(ground, "PlatformWall", {(g0.x + g1.x) * 0.5f, y, g0.z - t * 0.5f}, {g1.x - g0.x + 2 * t, h, t});
}

// The palette's sun, sky, ground bounce, haze and shadows.
void GameScenes::ApplyLook() {
    if (engine::Renderer* renderer = engine::Renderer::Of(_app)) _palette.ApplyTo(*renderer);
}

void GameScenes::AddEnvironment(engine::Scene& scene) {
    ApplyLook();
    engine::GameObject& object = scene.CreateGameObject("Environment");
    auto& environment = object.AddComponent<Environment>();
    environment.Light = object.CreateChild("Light");
    environment.WaterPlane = object.CreateChild("WaterPlane");
    WaterSurface::Build(*environment.WaterPlane).SetColours(_palette.OddWorlds);
    // The sea reaches this far around any place the camera goes, so no sky shows below it.
    if (engine::Renderer* renderer = engine::Renderer::Of(_app)) {
        renderer->SetSkyFloor(WaterSurface::kLevel, WaterSurface::kSize * 0.5f - kCameraReach);
        // Ground, bridges and pads lie at y = 0; the thinnest things on them are this thick.
        renderer->SetShadowGround(kFlatOnGround);
    }
}

// The scene's water plane takes the platform and the bridge as shore, and the island when given.
void GameScenes::AddShore(engine::Scene& scene, const IslandData* island) {
    engine::GameObject* plane = scene.Find("WaterPlane", true);
    auto* water = plane ? plane->GetComponent<WaterSurface>() : nullptr;
    if (!water) return;
    const FarmLayout layout = FarmLayout::Load();
    for (const auto* box : {&layout.Ground, &layout.Bridge}) {
        const glm::vec3 lo = box->Center - box->Size * 0.5f, hi = box->Center + box->Size * 0.5f;
        water->AddLand({lo.x, lo.z}, {hi.x, hi.z});
    }
    water->CentreOn({layout.Ground.Center.x, layout.Ground.Center.z});
    if (!island) return;
    const glm::vec2 min(island->IslandRect.min), max = min + glm::vec2(island->IslandRect.size);
    water->AddLand(min, max);
    water->CentreOn((min + max) * 0.5f);
}

}  // namespace game
