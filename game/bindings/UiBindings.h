#pragma once
// The navigator's and the reward labels' share of the main scene's installer and builder.

namespace engine {
class PrefabRegistry;
class Scene;
class UiLayer;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

struct PrefabConfig;

// Composition root, once: the reward label template under PrefabConfig's name (kept when a
// richer one is registered already).
void RegisterUiTemplates(engine::PrefabRegistry& prefabs, const PrefabConfig& prefab);

// MainSceneInstaller: UiNavigator by interfaces, single; every IUiScreen from the hierarchy (one
// list); UiGetRewardEffect from the hierarchy by interfaces; the RewardBillboard pool (30, one at
// a time, "RewardBillboard"). Needs Buildings (BindFarmMain) and IGameController.
// Also IHudCurrencyView and ITripleGemsPopupView from the hierarchy, and every INetButton.
void BindUiMain(engine::di::Container& c, const PrefabConfig& prefab);

// PlatformSceneInstaller: HudCurrencyController and UiNetStatusController by interfaces, single
// (they read the main scene's HUD, the profile, the level flow and the ads manager).
void BindUiPlatform(engine::di::Container& c);

// GameScenes::BuildMain, before the context builds: the locked-building notice and the reward
// label effect, the wallets with their coin flights and the third-star popup. `ui` may be null
// (nothing is drawn).
// `islands`: the world map's tiles, one per island of a world (none unless told: a tile needs
// its island in the profile).
void BuildUiMain(engine::Scene& scene, engine::UiLayer* ui, int islands = 0);
// Hands the HUD root the joystick's fader (both built in the main scene).
void BindHudJoystick(engine::Scene& scene);

}  // namespace game
