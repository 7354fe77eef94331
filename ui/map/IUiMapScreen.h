#pragma once
// The world map screen: the framework's screen operations, and scrolling its list to a tile.
// (Not derived from IUiScreen: the screen component is one through UiScreen already.)

#include "core/config/EScreen.h"
#include "engine/rx/ReactiveCommand.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class IUiMapScreen {
public:
    virtual ~IUiMapScreen() = default;
    virtual engine::rx::ReactiveCommand<>& OnClose() = 0;
    virtual engine::rx::ReactiveCommand<>& OnShow() = 0;
    virtual EScreen Screen() const = 0;
    virtual void ShowHide(bool show) = 0;
    // Puts the anchor's top at the top of the view, or the list's end at the view's bottom when
    // the list is too short for that.
    virtual void ScrollToIsland(const engine::ui::RectTransform& anchor) = 0;
};

}  // namespace game
