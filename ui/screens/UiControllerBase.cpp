#include "ui/screens/UiControllerBase.h"

#include "engine/rx/FrameScheduler.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"

namespace game {

UiControllerBase::UiControllerBase(std::shared_ptr<IUiNavigator> navigator,
                                   std::shared_ptr<engine::rx::FrameScheduler> scheduler)
    : _navigator(std::move(navigator)), _scheduler(std::move(scheduler)) {}

void UiControllerBase::OpenHandler() {
    if (IsOpenDelay) return;
    _navigator->Open(Screen().Screen());
}

void UiControllerBase::CloseHandler() {
    IsOpenDelay = true;
    // Unscaled: an ad that stops the game clock must not hold the guard.
    if (_scheduler)
        LifetimeDisposables.Add(
            _scheduler->Timer(ReopenDelay, engine::rx::EClock::Unscaled).Subscribe([this] { IsOpenDelay = false; }));
    else
        IsOpenDelay = false;
    EScreen current = _navigator->Screen().Value();
    _navigator->Open(current == Screen().Screen() ? EScreen::None : current);
}

}  // namespace game
