/*
 * Decides from two streams, no-ads ownership and seconds left, whether the countdown is on screen.
 * Initialize picks the visual timer and subscribes; each new value is stored and passed through
 * Update, which waits until both are known. Dispose ends the subscriptions, whose handlers capture
 * this object.
 */
#include "ui/hud/HudAdsTimerController.h"

#include "core/config/AdsConfig.h"
#include "core/profile/GameProfile.h"
#include "services/IAdsManager.h"

namespace game {

void HudAdsTimerController::Initialize() {
    _type = EAdsTimer::Visual;
    if (_view)
        for (const auto& record : _view->Timers())
            if (record.Type == _type) {
                _timer = record.Timer;
                break;
            }
    if (_timer) _timer->SetActive(false);
    // The pair (no-ads owned, seconds left) as one stream, once both have a value.
    // A profile that never held the product has not bought it.
    if (!_profile || !_profile->Offer || !_profile->Offer->NoAdsProduct) _noAds = false;
    if (_profile && _profile->Offer && _profile->Offer->NoAdsProduct)
        _profile->Offer->NoAdsProduct
            ->Subscribe([this](bool owned) {
                _noAds = owned;
                Update();
            })
            .AddTo(_subscriptions);
    if (_ads)
        _ads->SecondsToInterstitial()
            .Subscribe([this](float seconds) {
                _seconds = seconds;
                Update();
            })
            .AddTo(_subscriptions);
}

void HudAdsTimerController::Update() {
    // `!_noAds` and `!_seconds` test whether a value has arrived, while `*_noAds` below reads the
    // ownership itself.
    if (_type == EAdsTimer::None || !_noAds || !_seconds) return;
    const float seconds = *_seconds;
    const float window = _config ? _config->SecondsToShowAdsTimer : 0.0f;
    // With a window of 5, 4.9 shows the timer while 5 and 0 hide it; without a config the window
    // is 0 and nothing passes.
    _active = !*_noAds && seconds > 0.0f && seconds < window;
    if (!_timer) return;
    _timer->SetActive(_active);
    if (_active) _timer->SetValue(seconds);
}

}  // namespace game
