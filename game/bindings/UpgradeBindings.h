#pragma once
// The upgrade screens' share of the scene builders and installers.

namespace engine {
class Scene;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

// BuildUiMain: the upgrade and farm-upgrade screens, each with its rows, and the booster and
// trolley popups (all inactive), and the HUD's boost column.
void BuildUpgradeMain(engine::Scene& scene);

// MainSceneInstaller: IUiUpgradeScreen, IUiFarmUpgradeScreen, IUiBoostScreen, IUiTrolleyScreen and
// IHudBoostView from the hierarchy.
void BindUpgradeMain(engine::di::Container& c);

// PlatformSceneInstaller, after the boosts: HudBoostController by interfaces, single.
void BindHudBoostPlatform(engine::di::Container& c);

// IslandSceneInstaller: UiUpgradeController and UiFarmUpgradeController, single.
void BindUpgradeIsland(engine::di::Container& c);

}  // namespace game
