#pragma once
// A layout group that stacks its children top to bottom (see LayoutGroup).

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine::ui
