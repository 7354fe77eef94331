#pragma once
// A full-screen panel with an EScreen id, shown or hidden by the navigator.

#include "core/config/EScreen.h"
#include "engine/rx/ReactiveCommand.h"

namespace game {

class IUiScreen {
public:
    virtual ~IUiScreen() = default;

    // Fired whenever the screen becomes inactive / active.
    virtual engine::rx::ReactiveCommand<>& OnClose() = 0;
    virtual engine::rx::ReactiveCommand<>& OnShow() = 0;
    virtual EScreen Screen() const = 0;
    virtual void ShowHide(bool show) = 0;
};

}  // namespace game
