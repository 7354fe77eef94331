/*
 * Opens the settings panel on the gear's click, through a subscription that Dispose ends; without
 * a view, nothing is wired.
 */
#include "ui/hud/HudController.h"

#include "ui/hud/IHudView.h"
#include "ui/screens/IUiSettings.h"

namespace game {

void HudController::Initialize() {
    if (!_view) return;
    _view->OnSettingsClick()
        .Subscribe([this] {
            if (_settings) _settings->Open();
        })
        .AddTo(_subscriptions);
}

}  // namespace game
