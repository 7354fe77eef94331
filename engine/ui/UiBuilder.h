#pragma once
// Shorthands that screens and widgets build their UI with: a canvas, and UI objects under a
// parent, each with its RectTransform and the usual parts (a button's background and label, a
// slider's track, fill and handle, a scroll view's viewport and content). Every object starts
// centred on its parent's middle with the given size; move it with its RectTransform.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Scene;
}

namespace engine::ui {

class UiBuilder {
public:
    // A root canvas in the scene.
    static Canvas& CreateCanvas(Scene& scene, std::string name = "Canvas", int sortingOrder = 0);

    // An empty UI object (a container).
    static RectTransform& CreateRect(RectTransform& parent, std::string name, glm::vec2 size = {100, 100});
    static Image& CreateImage(RectTransform& parent, std::string name, glm::vec4 colour = glm::vec4(1.0f),
                              glm::vec2 size = {100, 100});
    // Texts take no touches by default, so they never hide the button they sit on.
    static Text& CreateText(RectTransform& parent, std::string name, std::string text, float fontSize = 48.0f,
                            glm::vec2 size = {400, 100});
    // A background image with the button; with a label, a stretched child text "Label".
    static Button& CreateButton(RectTransform& parent, std::string name, glm::vec2 size = {300, 120},
                                glm::vec4 colour = glm::vec4(1.0f), std::string label = "");
    // A background image with the toggle and a child check image "Checkmark" shown while on.
    static Toggle& CreateToggle(RectTransform& parent, std::string name, glm::vec2 size = {80, 80}, bool isOn = false);
    // A track image with "Fill Area/Fill" and "Handle Slide Area/Handle" children, left to right.
    static Slider& CreateSlider(RectTransform& parent, std::string name, glm::vec2 size = {600, 40});
    // A vertical scroll view: a stretched "Viewport" child holding a "Content" child anchored at
    // the top, full width, that grows with the vertical layout group it carries.
    static ScrollRect& CreateScrollView(RectTransform& parent, std::string name, glm::vec2 size = {800, 1000});
};

}  // namespace engine::ui
