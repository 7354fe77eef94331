/*
 * Passes the rewarded-ad loaded state to the non-null buttons through a subscription held until
 * Dispose; without an ads manager, nothing is subscribed.
 */
#include "ui/widgets/UiNetStatusController.h"

#include "services/IAdsManager.h"
#include "ui/widgets/NetButtonBase.h"

namespace game {

void UiNetStatusController::Initialize() {
    if (!_ads) return;
    _ads->IsRewardedLoaded()
        .Subscribe([this](bool loaded) {
            for (const auto& button : _buttons)
                if (button) button->SetConnectedState(loaded);
        })
        .AddTo(_subscriptions);
}

}  // namespace game
