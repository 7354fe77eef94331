#pragma once
// A layout group that lines its children up left to right (see LayoutGroup).

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine::ui
