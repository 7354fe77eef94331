#pragma once
// What the privacy window and the consent form share: their constant-pixel-size canvas in the
// SDK's own scene (never unloaded, so both outlive scene loads), the player's scripted answer and
// small placement helpers.

#include "engine/ui/UiBuilder.h"
#include "ui/privacy/EConsentAnswer.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace game {

namespace privacy_ui {

inline const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline const glm::vec4 kPanel{1.0f, 0.98f, 0.93f, 1.0f};
inline const glm::vec4 kInk{0.16f, 0.2f, 0.18f, 1.0f};
inline const glm::vec4 kTitle{0.12f, 0.36f, 0.18f, 1.0f};
inline const glm::vec4 kLink{0.12f, 0.4f, 0.8f, 1.0f};
inline const glm::vec4 kGreen{0.22f, 0.62f, 0.3f, 1.0f};
inline const glm::vec4 kGrey{0.55f, 0.58f, 0.56f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};

// The scene the SDK's persistent object lives in; null without an engine application.
engine::Scene* PersistentScene();
// A canvas of `sortingOrder` whose unit is GetScreenScale pixels (shorter side / 360).
engine::ui::Canvas& CreateConstantCanvas(engine::Scene& scene, const std::string& name, int sortingOrder);
// Sets the canvas's pixels per unit from the screen and fits it to the window now.
void FitConstantCanvas(engine::ui::Canvas& canvas);

engine::ui::RectTransform& RectOf(const engine::Component& c);
// Anchored to the parent's top edge, stretched across it less `inset` on both sides.
void PlaceTop(engine::ui::RectTransform& r, float y, float height, float inset);
// Anchored to the parent's bottom edge between the parent's x fractions [from, to].
void PlaceBottom(engine::ui::RectTransform& r, float y, float height, float from, float to, float inset);
// A button whose label is a wrapped text of this size and colour.
engine::ui::Button& CreateLabelButton(engine::ui::RectTransform& parent, const std::string& name,
                                      const glm::vec4& colour, const std::string& label, float fontSize,
                                      const glm::vec4& labelColour, engine::ui::Text** labelOut = nullptr);

}  // namespace privacy_ui
}  // namespace game
