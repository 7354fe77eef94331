/*
 * Creates the hint objects that the tutorial later switches on and off, in two passes. BuildMain
 * loads the laid-out hints into the interface, then adds the pointers, the map hints and the
 * buy-button fingers in code. BuildPlatform adds the paths and cameras aimed at building zones,
 * then searches the loaded scenes for pointers and hands them the hero and their targets. A
 * pointer therefore has no target until BuildPlatform has run, and it must exist by then to be
 * found.
 */
#include "ui/tutorial/TutorialHintsPrefab.h"

#include "core/config/EBuilding.h"
#include "core/config/TutorialConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/serial/RecordErrors.h"
#include "engine/text/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "hero/prefab/HeroPrefab.h"
#include "ui/map/MapIslandView.h"
#include "ui/map/UiMapScreen.h"
#include "ui/screens/UiUpgradeScreen.h"
#include "ui/tutorial/ArrowsHint.h"
#include "ui/tutorial/ButtonBlockerHint.h"
#include "ui/tutorial/CameraHint.h"
#include "ui/tutorial/FingerHint.h"
#include "ui/tutorial/MapTravelButtonHint.h"
#include "ui/tutorial/MoveHint.h"
#include "ui/tutorial/PathHint.h"
#include "ui/tutorial/PointerHint.h"
#include "ui/widgets/UiSprites.h"

#include <string>

namespace game {

namespace {

// The zone where the hero stands to use the building; the building itself when it has none.
engine::Transform* BuildingTarget(engine::Scene& scene, EBuilding building) {
    // The scene object's name is built from the enum, so Sell is looked up as Building_Sell;
    // renaming either side breaks the match and the building counts as absent.
    engine::GameObject* root = scene.Find(std::string("Building_") + std::string(engine::EnumName(building)), true);
    if (!root) return nullptr;
    engine::Transform* zone = root->GetTransform().Find("Zone");
    return zone ? zone : &root->GetTransform();
}

// Pairs a hint with the building it leads to. The path, camera and pointer tables share this
// shape, and the object names are derived from the hint's enum name.
struct PathEntry {
    ETutorialHint hint;
    EBuilding building;
};

// One ground path is built per row, so a new path needs only a new row here, provided its building
// exists in the platform scene.
constexpr PathEntry kPaths[] = {
    {ETutorialHint::ToUnloadPath, EBuilding::Sell},
    {ETutorialHint::ToUpgradePath, EBuilding::Upgrade},
    {ETutorialHint::ToMapPath, EBuilding::Map},
    {ETutorialHint::ToHayloft, EBuilding::Hayloft},
    {ETutorialHint::ToHenhouse, EBuilding::Henhouse},
    {ETutorialHint::ToMarket, EBuilding::Market},
    {ETutorialHint::ToFarmUpgrade, EBuilding::FarmUpgrade},
};

// These hints show a building through a virtual camera of their own instead of a path.
constexpr PathEntry kCameras[] = {
    {ETutorialHint::ToMapCamera, EBuilding::Map},
    {ETutorialHint::LookAtNewChicken, EBuilding::Henhouse},
};

// The pointers over the hero, for the guidance without paths on the ground.
constexpr PathEntry kPointers[] = {
    {ETutorialHint::ToUnload, EBuilding::Sell},
    {ETutorialHint::ToUpgrade, EBuilding::Upgrade},
    {ETutorialHint::ToMap, EBuilding::Map},
};

const glm::vec4 kHintYellow{1.0f, 0.86f, 0.18f, 1.0f};

// Goes through the roots in order and returns the first match in their subtrees, or null. The
// callers take null to mean that the screen is not in this scene and skip its hints without
// logging.
template <typename T>
T* FindInScene(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.RootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// A finger (an arrow pointing down) on a buy button, pressing it while its hint is on.
void AddFinger(engine::GameObject* element, ETutorialHint hint, const TutorialConfig& config) {
    // A missing element, a missing BuyButton child and a button without a RectTransform all end in
    // the same log line, and the rest of the build goes on.
    engine::GameObject* buy = element ? element->FindInChildren("BuyButton", true) : nullptr;
    auto* button = buy ? buy->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!button) {
        engine::Log::Error("Tutorial: no buy button for the {} hint", engine::EnumName(hint));
        return;
    }
    // The finger is a child of the button, so it moves and hides with it, and its offset follows
    // the button's size: a 300 by 100 button puts it at (96, 95), from 300 * 0.32 and 100 * 0.5 +
    // 45.
    engine::ui::Image& finger = engine::ui::UiBuilder::CreateImage(
        *button, std::string(engine::EnumName(hint)) + "Hint", kHintYellow, {110.0f, 110.0f});
    UiSprites::Apply(finger, "arrow_down");
    // The arrow overlaps the button it points at, so it must not catch the press meant for that
    // button.
    finger.SetRaycastTarget(false);
    // Over the button's right end, clear of the price over its left.
    finger.Rect()->SetAnchoredPosition({button->SizeDelta().x * 0.32f, button->SizeDelta().y * 0.5f + 45.0f});
    finger.GetGameObject().AddComponent<FingerHint>(hint, finger.Rect(), config.FingerAnimationDuration,
                                                    config.FingerAnimationScale);
    // Starts hidden, so the arrow is not seen before its hint is first shown.
    finger.GetGameObject().SetActive(false);
}

// The map's close button is blocked while its hint is on, and the next island's travel button
// pulses.
void AddMapHints(engine::Scene& scene, const TutorialConfig& config) {
    UiMapScreen* map = FindInScene<UiMapScreen>(scene);
    if (!map) return;
    const UiMapScreen::Parts& parts = map->GetParts();
    std::vector<MapButtonHint> entries;
    // Starts at 1, which leaves out the first tile. Each entry keeps the tile's own index, so a
    // tile without a travel button leaves a gap instead of shifting the rest: with no button on
    // tile 2 of four, the entries hold 1 and 3.
    for (size_t i = 1; i < parts.tiles.size(); ++i)
        if (engine::ui::Button* travel = parts.tiles[i] ? parts.tiles[i]->GetParts().travel : nullptr)
            entries.push_back({static_cast<int>(i), &travel->GetTransform()});
    engine::GameObject& pulse = map->GetGameObject().CreateChild("MapTransitionHint");
    pulse.AddComponent<MapTravelButtonHint>(ETutorialHint::MapTransition, std::move(entries),
                                            config.ButtonAnimationDuration, config.ButtonAnimationScale);
    pulse.SetActive(false);
    // A bare node that carries only the blocker for the close button. Unlike the pulse object
    // above, it is left active.
    map->GetGameObject()
        .CreateChild("MapScreenBlockHint")
        .AddComponent<ButtonBlockerHint>(ETutorialHint::MapScreenBlock, parts.close, nullptr);
}

}  // namespace

// Looks up the buildings and the hero by name right away and does not retry, so they have to be in
// the scene before this call.
void TutorialHintsPrefab::BuildPlatform(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject(PlatformRoot);
    for (const PathEntry& e : kPaths) {
        engine::Transform* target = BuildingTarget(scene, e.building);
        // A building absent from this scene gets no path object, and the remaining rows are still
        // built.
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
        // The camera and its hint sit on the same object, so the pointer passed to CameraHint
        // below shares that object's lifetime.
        auto& camera = object.AddComponent<engine::VirtualCamera>();
        camera.SetFollow(target);
        camera.SetCameraDistance(15.0f);
        camera.SetPriority(0);
        object.AddComponent<CameraHint>(e.hint, &camera);
    }
    // The main scene's pointers turn from the hero toward their buildings.
    engine::GameObject* hero = scene.Find(HeroPrefab::Name, true);
    // The pointers belong to another scene than the platform, so every scene is walked until
    // GetSceneAt returns null.
    engine::SceneManager& scenes = scene.GetApplication().Scenes();
    for (size_t i = 0; engine::Scene* other = scenes.GetSceneAt(i); ++i) {
        for (engine::GameObject* sceneRoot : other->RootGameObjects()) {
            // BuildMain leaves the pointer objects inactive, so the search has to include inactive
            // objects. A missing hero or building is handed over as null.
            for (PointerHint* pointer : sceneRoot->GetComponentsInChildren<PointerHint>(true)) {
                for (const PathEntry& e : kPointers)
                    if (e.hint == pointer->Type())
                        pointer->SetTransforms(hero ? &hero->GetTransform() : nullptr,
                                               BuildingTarget(scene, e.building));
            }
        }
    }
}

// The schemas name the elements the layout has to offer. BuildMain asks for them by the same
// strings, so a rename must be made in the schema, in the lookup and in the layout file together.
UiViewSchema TutorialHintsPrefab::MoveHintSchema() {
    return {"MoveHint",
            {{"root", EUiElement::Node}, {"slider", EUiElement::Slider}, {"fade", EUiElement::Image, true}}};
}

UiViewSchema TutorialHintsPrefab::ArrowsHintSchema() {
    return {"ArrowsHint", {{"root", EUiElement::Node}}};
}

UiViewSchema TutorialHintsPrefab::MapArrowsHintSchema() {
    return {"MapArrowsHint", {{"root", EUiElement::Node}}};
}

void TutorialHintsPrefab::BuildMain(engine::Scene& scene, const TutorialConfig& config) {
    engine::RecordErrors errors;
    // All three hints load as one layout. When that fails, the return below also skips the
    // pointers, the map hints and the fingers, although those are made in code.
    std::optional<UiLayout> layout =
        UiLayout::Load(scene, "tutorial_hints", {MoveHintSchema(), ArrowsHintSchema(), MapArrowsHintSchema()}, errors);
    if (!layout) {
        engine::Log::Error("Tutorial: {}", errors.Joined());
        return;
    }
    // Hints only show the way: a press through them still reaches the stick and the buttons.
    for (engine::ui::Graphic* graphic : layout->Root().GetComponentsInChildren<engine::ui::Graphic>(true))
        graphic->SetRaycastTarget(false);
    // Each laid-out hint is built only if its root node is found, independently of the others.
    if (engine::GameObject* move = layout->Node("MoveHint", "root")) {
        auto* slider = layout->Get<engine::ui::Slider>("MoveHint", "slider");
        if (slider) {
            // The handle is the hand: it runs down the track.
            slider->SetDirection(engine::ui::ESliderDirection::TopToBottom);
            // The handle is restyled as a 130 by 130 knob; if it lacks an image or a rect, only
            // that part of the styling is skipped.
            if (engine::GameObject* handle = slider->GetGameObject().FindInChildren("Handle", true)) {
                if (auto* image = handle->GetComponent<engine::ui::Image>()) UiSprites::Apply(*image, "knob");
                if (auto* rect = handle->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta({130, 130});
            }
        }
        // The ring is optional: without it the list stays empty and the hint is still created.
        std::vector<engine::ui::Graphic*> fade;
        if (auto* ring = layout->Get<engine::ui::Image>("MoveHint", "fade")) fade.push_back(ring);
        move->AddComponent<MoveHint>(ETutorialHint::Move, slider, fade, MoveHint::From(config));
    }
    // The CanvasGroup covers everything under the root, so the hint is handed one group instead of
    // each arrow.
    if (engine::GameObject* arrows = layout->Node("ArrowsHint", "root")) {
        auto& group = arrows->AddComponent<engine::ui::CanvasGroup>();
        arrows->AddComponent<ArrowsHint>(ETutorialHint::ToIslandArrows, &group, config.BlinkPeriod);
    }
    if (engine::GameObject* arrows = layout->Node("MapArrowsHint", "root")) {
        auto& group = arrows->AddComponent<engine::ui::CanvasGroup>();
        arrows->AddComponent<ArrowsHint>(ETutorialHint::ToMapArrows, &group, config.BlinkPeriod);
    }
    // The pointers get their hero and buildings when the platform is built.
    if (auto* root = layout->Root().GetComponent<engine::ui::RectTransform>()) {
        // Each pointer is a 150 by 150 rect with a smaller arrow image as its child; the component
        // sits on the outer rect and receives the arrow's rect separately.
        for (const PathEntry& e : kPointers) {
            engine::ui::RectTransform& pointer = engine::ui::UiBuilder::CreateRect(
                *root, std::string("Pointer_") + std::string(engine::EnumName(e.hint)), {150.0f, 150.0f});
            engine::ui::Image& arrow =
                engine::ui::UiBuilder::CreateImage(pointer, "Arrow", kHintYellow, {110.0f, 110.0f});
            UiSprites::Apply(arrow, "arrow_left");
            // Created after the sweep that cleared raycasts on the layout's graphics, so it has to
            // give them up itself.
            arrow.SetRaycastTarget(false);
            pointer.GetGameObject().AddComponent<PointerHint>(e.hint, nullptr, arrow.Rect(),
                                                              PointerHint::Settings::From(config));
            // Hidden from the start, as its target is not known yet.
            pointer.GetGameObject().SetActive(false);
        }
    }
    AddMapHints(scene, config);
    // If the screen is absent the finger is skipped silently, but a screen without the named row
    // passes null to AddFinger, which logs an error.
    if (auto* upgrades = FindInScene<UiUpgradeScreen>(scene))
        AddFinger(upgrades->GetGameObject().FindInChildren("SawCount", true), ETutorialHint::BuyUpgrade, config);
    if (auto* farm = FindInScene<UiFarmUpgradeScreen>(scene))
        AddFinger(farm->GetGameObject().FindInChildren("HenhouseChickenAmount", true),
                  ETutorialHint::BuyHenhouseUpgrade, config);
}

}  // namespace game
