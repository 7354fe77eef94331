#include "ui/tutorial/TutorialHintsPrefab.h"

#include "core/config/EBuilding.h"
#include "core/config/TutorialConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serial/RecordErrors.h"
#include "engine/text/EnumNames.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/tutorial/ArrowsHint.h"
#include "ui/tutorial/CameraHint.h"
#include "ui/tutorial/MoveHint.h"
#include "ui/tutorial/PathHint.h"
#include "ui/widgets/UiSprites.h"

#include <string>

namespace game {

namespace {

// The zone where the hero stands to use the building; the building itself when it has none.
engine::Transform* BuildingTarget(engine::Scene& scene, EBuilding building) {
    engine::GameObject* root = scene.Find(std::string("Building_") + std::string(engine::EnumName(building)), true);
    if (!root) return nullptr;
    engine::Transform* zone = root->GetTransform().Find("Zone");
    return zone ? zone : &root->GetTransform();
}

struct PathEntry {
    ETutorialHint hint;
    EBuilding building;
};

constexpr PathEntry kPaths[] = {
    {ETutorialHint::ToUnloadPath, EBuilding::Sell},
    {ETutorialHint::ToUpgradePath, EBuilding::Upgrade},
    {ETutorialHint::ToMapPath, EBuilding::Map},
    {ETutorialHint::ToHayloft, EBuilding::Hayloft},
    {ETutorialHint::ToHenhouse, EBuilding::Henhouse},
    {ETutorialHint::ToMarket, EBuilding::Market},
    {ETutorialHint::ToFarmUpgrade, EBuilding::FarmUpgrade},
};

constexpr PathEntry kCameras[] = {
    {ETutorialHint::ToMapCamera, EBuilding::Map},
    {ETutorialHint::LookAtNewChicken, EBuilding::Henhouse},
};

}  // namespace

void TutorialHintsPrefab::BuildPlatform(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject(PlatformRoot);
    for (const PathEntry& e : kPaths) {
        engine::Transform* target = BuildingTarget(scene, e.building);
        if (!target) continue;
        engine::GameObject& object = root.CreateChild(std::string("PathHint_") + std::string(engine::EnumName(e.hint)));
        object.AddComponent<PathHint>(e.hint, target);
    }
    for (const PathEntry& e : kCameras) {
        engine::Transform* target = BuildingTarget(scene, e.building);
        if (!target) continue;
        engine::GameObject& object =
            root.CreateChild(std::string("CameraHint_") + std::string(engine::EnumName(e.hint)));
        // Framed from above and behind, as the platform camera frames the hero.
        object.GetTransform().SetEulerAngles({46.0f, 0.0f, 0.0f});
        auto& camera = object.AddComponent<engine::VirtualCamera>();
        camera.SetFollow(target);
        camera.SetCameraDistance(15.0f);
        camera.SetPriority(0);
        object.AddComponent<CameraHint>(e.hint, &camera);
    }
}

UiViewSchema TutorialHintsPrefab::MoveHintSchema() {
    return {"MoveHint",
            {{"root", EUiElement::Node}, {"slider", EUiElement::Slider}, {"fade", EUiElement::Image, true}}};
}

UiViewSchema TutorialHintsPrefab::ArrowsHintSchema() {
    return {"ArrowsHint", {{"root", EUiElement::Node}}};
}

void TutorialHintsPrefab::BuildMain(engine::Scene& scene, const TutorialConfig& config) {
    engine::RecordErrors errors;
    std::optional<UiLayout> layout =
        UiLayout::Load(scene, "tutorial_hints", {MoveHintSchema(), ArrowsHintSchema()}, errors);
    if (!layout) {
        engine::Log::Error("Tutorial: {}", errors.Joined());
        return;
    }
    // Hints only show the way: a press through them still reaches the stick and the buttons.
    for (engine::ui::Graphic* graphic : layout->Root().GetComponentsInChildren<engine::ui::Graphic>(true))
        graphic->SetRaycastTarget(false);
    if (engine::GameObject* move = layout->Node("MoveHint", "root")) {
        auto* slider = layout->Get<engine::ui::Slider>("MoveHint", "slider");
        if (slider) {
            // The handle is the hand: it runs down the track.
            slider->SetDirection(engine::ui::ESliderDirection::TopToBottom);
            if (engine::GameObject* handle = slider->GetGameObject().FindInChildren("Handle", true)) {
                if (auto* image = handle->GetComponent<engine::ui::Image>()) UiSprites::Apply(*image, "knob");
                if (auto* rect = handle->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta({130, 130});
            }
        }
        std::vector<engine::ui::Graphic*> fade;
        if (auto* ring = layout->Get<engine::ui::Image>("MoveHint", "fade")) fade.push_back(ring);
        move->AddComponent<MoveHint>(ETutorialHint::Move, slider, fade, MoveHint::From(config));
    }
    if (engine::GameObject* arrows = layout->Node("ArrowsHint", "root")) {
        auto& group = arrows->AddComponent<engine::ui::CanvasGroup>();
        arrows->AddComponent<ArrowsHint>(ETutorialHint::ToIslandArrows, &group, config.BlinkPeriod);
    }
}

}  // namespace game
