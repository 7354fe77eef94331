#include "ui/screens/UiControllerBase.h"

#include "engine/rx/FrameScheduler.h"
#include "ui/IUiNavigator.h"
#include "ui/screens/IUiScreen.h"

#include <algorithm>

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
    if (_scheduler) {
        // Each close lifts the guard a delay later. The timers end in the order they started, so
        // the ones already done lead the list and leave it here (instead of piling up for good).
        const auto done = static_cast<std::ptrdiff_t>(std::min(_reopensDone, _reopenTimers.size()));
        _reopenTimers.erase(_reopenTimers.begin(), _reopenTimers.begin() + done);
        _reopensDone = 0;
        if (!LifetimeDisposables.IsDisposed())
            _reopenTimers.push_back(_scheduler->Timer(ReopenDelay, engine::rx::EClock::Unscaled).Subscribe([this] {
                ++_reopensDone;
                IsOpenDelay = false;
            }));
    } else {
        IsOpenDelay = false;
    }
    EScreen current = _navigator->Screen().Value();
    _navigator->Open(current == Screen().Screen() ? EScreen::None : current);
}

}  // namespace game
