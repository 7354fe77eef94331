#pragma once
// The farm's share of the installers and of the scene builders, kept beside the farm classes;
// each function names the installer or builder step it belongs to.

#include <functional>
#include <string>

namespace engine {
class GameObject;
class PrefabRegistry;
class Scene;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

struct FarmConfig;
struct FeatureFlagsConfig;
struct RootConfig;

// Composition root, once: the goods and money-pack templates under FarmConfig's names.
// A template registered already (a richer one) is kept.
void RegisterFarmTemplates(engine::PrefabRegistry& prefabs, const FarmConfig& farm);

// MainSceneInstaller: Buildings by interfaces and class, single.
void BindFarmMain(engine::di::Container& c);

// PlatformSceneInstaller: BuildingsZone from hierarchy; UnloadBuildingFacade and HayloftFacade
// from hierarchy by interfaces; GoodsSpawner by interfaces, single, the Goods pool (40, doubling,
// "Goods"), every IBuildingDemand from hierarchy and the Money pool (100, one at a time, "Money").
void BindFarmPlatform(engine::di::Container& c, const FarmConfig& farm);

// GameScenes::BuildPlatform, before the context builds: the platform ground, the bridge to the
// island, the buildings zone and every building of assets/scenes/platform.json with its zone,
// look and object context.
void BuildFarmPlatform(engine::Scene& scene, const FeatureFlagsConfig& features);

// Four seven-segment digits on a sign's face (at local z `faceZ`); returns how to show a number.
std::function<void(const std::string&)> AddSignDigits(engine::GameObject& sign, float faceZ);

}  // namespace game
