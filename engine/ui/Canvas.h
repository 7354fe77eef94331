#pragma once
// The root of a UI tree: scales a layout made for the reference resolution (portrait 1080 x 1920)
// to the screen, matching width and height by `MatchWidthOrHeight` (0 width, 1 height, between
// them a blend in log space). Its object needs a RectTransform (added when missing); the canvas
// sizes it to the screen in canvas units, so its world space is screen pixels, y up.
// Canvases register with the Application's UiSystem while enabled and draw by sorting order.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class RectTransform;
class UiSystem;

class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
    // Sorting orders of the game's layers: the HUD under screens, popups over them, the veil on top.
    static constexpr int kHudOrder = 0;
    static constexpr int kScreensOrder = 10;
    static constexpr int kPopupsOrder = 20;
    static constexpr int kVeilOrder = 30;
    // From the veil's order up canvases draw after every other drawing of the frame (the HUD's
    // own drawings, the splash, ImGui windows), so the veil hides all of the game.
    static constexpr int kLateOrder = kVeilOrder;
    // Over the veil: the SDK's privacy window and consent form.
    static constexpr int kOverlayOrder = 40;

    // How the reference is fitted: blending width and height (MatchWidthOrHeight), or the whole
    // reference kept inside the screen, scaled by min(W / width, H / height); or no reference at
    // all, a fixed number of pixels per unit (ConstantPixelSize, SetConstantScaleFactor).
    enum class EScaleMode { MatchWidthOrHeight, FitInside, ConstantPixelSize };
    EScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(EScaleMode mode) { _scaleMode = mode; }

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution);
    // Pixels per unit in ConstantPixelSize mode (at least a small positive value).
    void SetConstantScaleFactor(float factor) { _constantScaleFactor = factor > 0.01f ? factor : 0.01f; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1
    // Higher orders draw on top and are hit first; equal orders keep the order of enabling.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const { return _scaleFactor; }
    RectTransform& Rect() const;
    // The Application's UiSystem, or null.
    UiSystem* System() const;

    // Fits the canvas to a screen of this many pixels (the UiSystem does it every frame).
    void FitToScreen(const glm::vec2& screenSize);

    // The canvas an object draws on: the nearest one on it or its parents.
    static Canvas* Of(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution = kReferenceResolution;
    float _match = 0.5f;
    EScaleMode _scaleMode = EScaleMode::MatchWidthOrHeight;
    int _sortingOrder = 0;
    float _scaleFactor = 1.0f;
    float _constantScaleFactor = 1.0f;
};

}  // namespace engine::ui
