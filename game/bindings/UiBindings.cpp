#include "game/bindings/UiBindings.h"

#include "core/config/EScreen.h"
#include "core/config/PrefabConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/PoolSettings.h"
#include "ui/effects/RewardBillboard.h"
#include "ui/effects/UiGetRewardEffect.h"
#include "ui/navigator/UiNavigator.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/UiLockedScreen.h"

#include <string>

namespace game {

namespace {

std::string BillboardName(const PrefabConfig& prefab) {
    return prefab.RewardBillboardPrefab.empty() ? "RewardBillboard" : prefab.RewardBillboardPrefab;
}

}  // namespace

void RegisterUiTemplates(engine::PrefabRegistry& prefabs, const PrefabConfig& prefab) {
    const std::string name = BillboardName(prefab);
    if (!prefabs.Has(name))
        prefabs.Register(name, [](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateGameObject("RewardBillboard");
            object.AddComponent<RewardBillboard>();
            return object;
        });
}

void BindUiMain(engine::di::Container& c, const PrefabConfig& prefab) {
    c.BindMemoryPool<RewardBillboard::Pool>(engine::di::PoolSettings{
        BillboardName(prefab), {}, 30, engine::di::EPoolGrowth::OneAtATime, "RewardBillboard"});
    c.Bind<IUiScreen>().FromComponentsInHierarchy();
    c.BindInterfacesTo<UiGetRewardEffect>().FromComponentInHierarchy();
    c.BindInterfacesTo<UiNavigator>().AsSingle();
}

void BuildUiMain(engine::Scene& scene, engine::UiLayer* ui) {
    engine::GameObject& screens = scene.CreateGameObject("Screens");
    engine::GameObject& locked = screens.CreateChild("UiLockedScreen");
    locked.AddComponent<UiLockedScreen>(ui).Configure(EScreen::Locked, false);
    scene.CreateGameObject("UiGetRewardEffect").AddComponent<UiGetRewardEffect>(ui);
}

}  // namespace game
