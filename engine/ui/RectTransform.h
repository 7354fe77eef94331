#pragma once
// The UI placement of an object, beside its Transform: anchors in the parent's rectangle, a
// pivot, a size delta and an anchored position, as the interface's layouts are written. The
// rectangle is computed from the parent's RectTransform; the object's Transform carries the
// result (its local x, y is the pivot's place relative to the parent's pivot), so scale and
// rotation tweens on the Transform work on UI objects too, and a move of the Transform is taken
// back into the anchored position.
//
// Units are canvas units with y up; the canvas maps them to screen pixels.

#include "engine/core/Component.h"
#include "engine/ui/Bounds.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace engine::ui {

class RectTransform : public Component {
public:
    RectTransform() = default;

    // --- Placement (each setter updates this object's Transform and its UI children at once)
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    glm::vec2 AnchoredPosition() const;
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    // Edge offsets from the anchors: offsetMin is the lower-left corner's, offsetMax the upper-right's.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(const glm::vec2& v);
    void SetOffsetMax(const glm::vec2& v);
    // Stretches over the whole parent with the given insets (all 0: fills it).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The rectangle's size on one axis (0 x, 1 y), keeping the anchors: changes the size delta.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // --- Results
    // The rectangle in this object's local space (relative to the pivot).
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().size; }
    // World (= screen pixel) corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
    void GetLocalCorners(std::array<glm::vec3, 4>& corners) const;
    // True when the screen point lies inside the rectangle (through scale and rotation).
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;

    // The parent's RectTransform, or null at the top of a UI tree (the canvas).
    RectTransform* ParentRect() const;
    // Reparents under another UI object (local placement kept, world pose recomputed).
    void SetParent(RectTransform* parent);

    // Writes the placement into the Transform, then into every UI descendant. Setters run it for
    // their own subtree.
    void Apply();
    // The same, but only where something changed since (a transform moved or reparented, a
    // component came or went: Transform::ChangedBelow); the UI system runs it over each canvas
    // every frame. Where nothing changed the placement is what Apply would write.
    void ApplyChanged();

    // The box, in target's local space, around this rectangle's four world corners.
    Bounds BoundsIn(const Transform& target) const;

private:
    void AdoptTransformMoves() const;
    // The rectangle for a parent rectangle (null: no UI parent).
    Rect RectIn(const Rect* parentRect) const;
    void ApplyTree(const Rect* parentRect, bool all);
    void ApplySelf(const Rect* parentRect);

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    // The Transform's local x, y as last written; a different value means it was moved directly.
    mutable glm::vec2 _applied{0.0f};
    mutable bool _hasApplied = false;
};

}  // namespace engine::ui
