#pragma once
// Places the active children of its object in a row or a column: padding, spacing, alignment of
// the whole block, and per axis whether it sets the children's sizes (control) and whether they
// share the spare room (force expand). Children's preferred sizes come from a LayoutElement,
// else their own layout group, else their current size. Vertical rows run top to bottom,
// horizontal columns left to right. The UiSystem lays out every frame before hit-testing and
// drawing; Layout() does it at once.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(const Padding& padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    ETextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(ETextAnchor alignment) { _alignment = alignment; }
    // Per axis (x width, y height).
    void SetChildControlSize(bool width, bool height) { _control = {width, height}; }
    void SetChildForceExpand(bool width, bool height) { _expand = {width, height}; }
    bool ChildControlWidth() const { return _control[0]; }
    bool ChildControlHeight() const { return _control[1]; }
    bool ChildForceExpandWidth() const { return _expand[0]; }
    bool ChildForceExpandHeight() const { return _expand[1]; }
    bool IsVertical() const { return _vertical; }

    // The size that holds every child at its preferred size, padding included.
    glm::vec2 PreferredSize() const;
    // Sizes and places the children now.
    void Layout();

    // A child's preferred size as its group sees it.
    static glm::vec2 PreferredSizeOf(const RectTransform& child);

protected:
    explicit LayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    template <typename F>
    void ForEachChild(F&& fn) const;

    bool _vertical;
    Padding _padding;
    float _spacing = 0.0f;
    ETextAnchor _alignment = ETextAnchor::UpperLeft;
    glm::bvec2 _control{false, false};
    glm::bvec2 _expand{true, true};
};

}  // namespace engine::ui
