/*
 * Once the popup's confirmations are complete, advances the level before closing the screen; a
 * close reported by the screen itself runs the close handler alone.
 */
#include "ui/screens/ProgressResetController.h"

#include "core/level/IGcLevel.h"
#include "ui/screens/IUiScreen.h"
#include "ui/screens/ResetPopup.h"

namespace game {

void ProgressResetController::Initialize() {
    if (!_screen || !_popup) return;
    _popup->AllStagesConfirmed()
        .Subscribe([this] {
            if (_level) _level->GoToNextIsland();
            CloseHandler();
        })
        .AddTo(LifetimeDisposables);
    _screen->OnClose().Subscribe([this] { CloseHandler(); }).AddTo(LifetimeDisposables);
}

}  // namespace game
