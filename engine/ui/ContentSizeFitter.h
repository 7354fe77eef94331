#pragma once
// Sizes its own rectangle to what its content prefers (its layout group's preferred size), per
// axis; a scroll view's content uses it to grow with its list.

#include "engine/core/Component.h"

namespace engine::ui {

enum class EFitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
public:
    EFitMode HorizontalFit() const { return _horizontal; }
    EFitMode VerticalFit() const { return _vertical; }
    void SetHorizontalFit(EFitMode mode) { _horizontal = mode; }
    void SetVerticalFit(EFitMode mode) { _vertical = mode; }

    // Resizes now (the UiSystem does it every frame before the layout groups run).
    void Fit();

private:
    EFitMode _horizontal = EFitMode::Unconstrained;
    EFitMode _vertical = EFitMode::Unconstrained;
};

}  // namespace engine::ui
