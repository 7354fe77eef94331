/*
 * Builds ready-made UI objects, each under a given parent and with its parts wired up. Apart from
 * the canvas, everything starts in CreateRect(), which makes the child object and its
 * RectTransform; the larger controls are put together from images and texts made the same way.
 * Buttons, toggles and sliders sit on the object of their background image, so a press that hits
 * the image finds the control there.
 */
#include "engine/ui/UiBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

Canvas& UiBuilder::CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject& go = scene.CreateGameObject(std::move(name));
    go.AddComponent<RectTransform>();
    Canvas& canvas = go.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

RectTransform& UiBuilder::CreateRect(RectTransform& parent, std::string name, glm::vec2 size) {
    GameObject& go = parent.GetGameObject().CreateChild(std::move(name));
    RectTransform& rect = go.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
}

Image& UiBuilder::CreateImage(RectTransform& parent, std::string name, glm::vec4 colour, glm::vec2 size) {
    RectTransform& rect = CreateRect(parent, std::move(name), size);
    return rect.GetGameObject().AddComponent<Image>(colour);
}

Text& UiBuilder::CreateText(RectTransform& parent, std::string name, std::string text, float fontSize, glm::vec2 size) {
    RectTransform& rect = CreateRect(parent, std::move(name), size);
    Text& t = rect.GetGameObject().AddComponent<Text>(std::move(text), fontSize);
    t.SetRaycastTarget(false);
    return t;
}

Button& UiBuilder::CreateButton(RectTransform& parent, std::string name, glm::vec2 size, glm::vec4 colour,
                                std::string label) {
    Image& background = CreateImage(parent, std::move(name), colour, size);
    RectTransform& rect = *background.Rect();
    Button& button = rect.GetGameObject().AddComponent<Button>();
    if (!label.empty()) {
        Text& text = CreateText(rect, "Label", std::move(label), 48.0f);
        text.SetColor(glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
        // Replaces the default size CreateText() gave, so the label follows the button's rect.
        text.Rect()->Stretch();
    }
    return button;
}

Toggle& UiBuilder::CreateToggle(RectTransform& parent, std::string name, glm::vec2 size, bool isOn) {
    Image& background = CreateImage(parent, std::move(name), glm::vec4(1.0f), size);
    RectTransform& rect = *background.Rect();
    Toggle& toggle = rect.GetGameObject().AddComponent<Toggle>();
    Image& check = CreateImage(rect, "Checkmark", glm::vec4(0.2f, 0.7f, 0.3f, 1.0f), size);
    // A fifth of the box each side, at most 10: a small toggle still shows its check.
    const float inset = std::min(10.0f, 0.2f * std::min(size.x, size.y));
    // An 80 by 80 box gives min(10, 16) = 10 and a check 60 wide; a 30 by 30 box gives 6 and a
    // check 18 wide.
    check.Rect()->Stretch(inset, inset, inset, inset);
    check.SetRaycastTarget(false);
    toggle.SetIsOnWithoutNotify(isOn);
    // Applies the state stored just before, so the check starts shown or hidden as isOn says and
    // no change is reported.
    toggle.SetCheckGraphic(&check);
    return toggle;
}

Slider& UiBuilder::CreateSlider(RectTransform& parent, std::string name, glm::vec2 size) {
    Image& track = CreateImage(parent, std::move(name), glm::vec4(0.3f, 0.3f, 0.3f, 1.0f), size);
    RectTransform& rect = *track.Rect();
    Slider& slider = rect.GetGameObject().AddComponent<Slider>();

    RectTransform& fillArea = CreateRect(rect, "Fill Area");
    fillArea.Stretch();
    Image& fill = CreateImage(fillArea, "Fill", glm::vec4(0.3f, 0.7f, 1.0f, 1.0f));
    fill.Rect()->Stretch();
    // Fill and handle take no hits, so a press on the bar lands on the track, the object that
    // carries the Slider.
    fill.SetRaycastTarget(false);

    RectTransform& handleArea = CreateRect(rect, "Handle Slide Area");
    handleArea.Stretch();
    // A square half again as high as the track: a height of 40 gives 60 by 60.
    Image& handle = CreateImage(handleArea, "Handle", glm::vec4(1.0f), glm::vec2(size.y * 1.5f));
    handle.SetRaycastTarget(false);

    slider.SetFillRect(fill.Rect());
    slider.SetHandleRect(handle.Rect());
    return slider;
}

ScrollRect& UiBuilder::CreateScrollView(RectTransform& parent, std::string name, glm::vec2 size) {
    RectTransform& rect = CreateRect(parent, std::move(name), size);
    ScrollRect& scroll = rect.GetGameObject().AddComponent<ScrollRect>();

    // The viewport takes touches between the items, so a drag anywhere scrolls.
    Image& viewport = CreateImage(rect, "Viewport", glm::vec4(0.0f));
    viewport.Rect()->Stretch();

    RectTransform& content = CreateRect(*viewport.Rect(), "Content");
    // Anchored along the viewport's top edge, so a width delta of 0 means the viewport's full
    // width; with the pivot at the top, added height extends downwards.
    content.SetAnchors(glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f));
    content.SetPivot(glm::vec2(0.5f, 1.0f));
    content.SetSizeDelta(glm::vec2(0.0f, size.y));
    content.SetAnchoredPosition(glm::vec2(0.0f));
    auto& layout = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout.SetChildControlSize(true, false);
    layout.SetChildForceExpand(true, false);
    // The layout pass runs this fitter before the group on the same object, and clamps the scroll
    // position last, once the content has its size.
    content.GetGameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(EFitMode::PreferredSize);

    // Drawing and hit tests clip everything below this rect to its bounds.
    scroll.SetViewport(viewport.Rect());
    scroll.SetContent(&content);
    return scroll;
}

}  // namespace engine::ui
