#pragma once
// What a child tells the layout group above it: its preferred size and its share of spare room
// (flexible), or that the group should leave it alone. A negative value means "not set": the
// group then takes the child's own layout group, or its current size.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    glm::vec2 PreferredSize() const { return _preferred; }
    void SetPreferredSize(const glm::vec2& size) { _preferred = size; }
    void SetPreferredWidth(float w) { _preferred.x = w; }
    void SetPreferredHeight(float h) { _preferred.y = h; }
    glm::vec2 FlexibleSize() const { return _flexible; }
    void SetFlexibleSize(const glm::vec2& flexible) { _flexible = flexible; }

private:
    bool _ignoreLayout = false;
    glm::vec2 _preferred{-1.0f};
    glm::vec2 _flexible{-1.0f};
};

}  // namespace engine::ui
