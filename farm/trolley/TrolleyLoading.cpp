/*
 * Moves hay from the hero's trunk to the trolley and turns it into coins. Step converts elapsed
 * time into UnloadHay calls; a piece either flies and is settled by its landing callback, or is
 * added at once. Collect gathers its value, PayOut or CreditOwed moves whole coins to the wallet,
 * and Landed or HeroInteract calls Send. Loading then stops until Finished clears the amount and
 * Returned lifts the unload state.
 */
#include "farm/trolley/TrolleyLoading.h"

#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "hero/facade/IHeroTrunk.h"

#include <algorithm>
#include <cmath>

namespace game {

TrolleyLoading::TrolleyLoading(TrolleyLoadingValues values, std::shared_ptr<IHeroTrunk> hero,
                               std::shared_ptr<IGameController> wallet,
                               std::shared_ptr<IGameProfileManager> profileManager, TrolleyLoadingHooks hooks)
    : _v(values),
      _hero(std::move(hero)),
      _wallet(std::move(wallet)),
      _profileManager(std::move(profileManager)),
      _h(std::move(hooks)) {}

void TrolleyLoading::Start() {
    _rewardMultiplier = 1;
    DrawThreshold();
}

float TrolleyLoading::AnimationPause(int maxHayAnimationInSecond) {
    // The whole quotient of 1 by the setting: 1 for 1, else 0; a setting of 0 is not divided by.
    return maxHayAnimationInSecond == 1 ? 1.0f : 0.0f;
}

// Interpolates between the two rates, clamped at both ends. With the default values a trunk load
// of 55 gives t = 0.5 and 11 pieces per second. Equal heights give r.x instead of a division by
// zero.
float TrolleyLoading::Rate(int resource) const {
    const glm::vec2 h = _v.hayConsumptionRateHeight;
    const glm::vec2 r = _v.hayConsumptionRate;
    const float t = h.y == h.x ? 0.0f : std::clamp((static_cast<float>(resource) - h.x) / (h.y - h.x), 0.0f, 1.0f);
    return r.x + t * (r.y - r.x);
}

void TrolleyLoading::DrawThreshold() {
    const int drawn = _h.drawCoinsAmount ? _h.drawCoinsAmount() : 0;
    // Rounded up: a multiplier of 1.5 and a draw of 5 give 8.
    _nextCoinsAmount = static_cast<int>(std::ceil(_rewardMultiplier * static_cast<float>(drawn)));
}

void TrolleyLoading::Step(float dt, bool heroInside) {
    if (_isUnloadState || !_isAcitve || !_hero) return;
    if (_currentAmount >= _h.capacity) _isReadyToUpload = true;
    const int resource = _hero->Resource().Value();
    if (!heroInside || resource <= 0) {
        // Time saved up before the hero leaves or runs empty must not turn into a burst of hay
        // later.
        _timeToConsume = 0;
        return;
    }
    _timeToConsume += dt;
    const float rate = Rate(resource);
    const float interval = rate > 0 ? 1.0f / rate : INFINITY;
    _hayAnimationDelay -= dt;
    // The strict comparison leaves a positive remainder after the subtraction, and UnloadHay
    // relies on it: above 0 means fly, 0 means add at once. Until a first flyer has landed,
    // intervals within the pause pass without moving hay.
    while (_timeToConsume > interval && _hero->Resource().Value() > 0 && _currentAmount < _h.capacity) {
        _timeToConsume -= interval;
        if (_hayAnimationDelay < 0) {
            UnloadHay(_timeToConsume);
            _hayAnimationDelay = AnimationPause(_v.maxHayAnimationInSecond);
        } else if (_isFistLoaded) {
            UnloadHay(0);
        }
        if (_hero->Resource().Value() <= 0) {
            _onUploadEnd.Execute();
            if (_h.scheduleLoaded) _h.scheduleLoaded();
            _hayAnimationDelay = 0;
            _billboardDelayTimer = 0;
            // Every whole coin, the pieces still in the air included.
            CreditOwed();
            DrawThreshold();
        }
    }
    _billboardDelayTimer -= dt;
}

void TrolleyLoading::LowerSpawnedHay(EGrass type) {
    // The hay is paid for here: after a restart it must not lie on cut ground again.
    if (!_profileManager || type == EGrass::None) return;
    auto profile = _profileManager->GetGameProfile();
    if (!profile) return;
    int& count = profile->SpawnedHays[type];
    count = std::max(0, count - 1);
    _profileManager->Save();
}

void TrolleyLoading::UnloadHay(float forward) {
    // Counted at take-off, so pieces in the air already fill capacity and the loop in Step cannot
    // overshoot it.
    ++_currentAmount;
    EGrass type = EGrass::None;
    Hay* piece = _hero->UnloadHay(type);
    LowerSpawnedHay(type);
    if (forward > 0) {
        ++_loadingAnimationCounter;
        const int id = _nextFlightId++;
        // Registered before the fly hook runs, because the landing callback may be called at once.
        _flights.push_back({id, type, false});
        std::weak_ptr<bool> alive = _alive;
        // The weak pointer stops a callback that outlives this object, and the id lookup makes a
        // second call do nothing. The flight is erased before Collect, which takes an empty list
        // as the last landing.
        auto landed = [this, alive, id] {
            if (alive.expired()) return;
            auto it = std::find_if(_flights.begin(), _flights.end(), [id](const Flight& f) { return f.id == id; });
            if (it == _flights.end()) return;
            const Flight flight = *it;
            _flights.erase(it);
            _isFistLoaded = true;
            if (!flight.credited) Collect(flight.type, true);
            Landed();
        };
        if (_h.fly)
            _h.fly(piece, type, forward, landed);
        else
            landed();
    } else {
        if (_h.addAtOnce) _h.addAtOnce(piece, type);
        Collect(type, false);
    }
}

void TrolleyLoading::Collect(EGrass type, bool payoutTest) {
    _accumulated += _rewardMultiplier * (_h.hayValue ? _h.hayValue(type) : 0.0f);
    // The last flyer pays out even below the threshold. Pieces added at once skip the test, and
    // their value waits for a later payout.
    if (payoutTest && (_accumulated >= static_cast<float>(_nextCoinsAmount) || _flights.empty())) PayOut();
}

void TrolleyLoading::PayOut() {
    // Fractions are kept: 7.6 moves 7 and leaves 0.6. While the label delay runs, the whole coins
    // wait in _billboardAccumulated.
    const float whole = std::floor(_accumulated);
    _billboardAccumulated += static_cast<int>(whole);
    _accumulated -= whole;
    if (_billboardAccumulated > 0 && _billboardDelayTimer <= 0) {
        if (_wallet) _wallet->AddSoftCcy(_billboardAccumulated);
        if (_h.showLabel) _h.showLabel(_billboardAccumulated);
        _billboardAccumulated = 0;
        _billboardDelayTimer = _v.showBillboardDelay;
    }
    DrawThreshold();
}

void TrolleyLoading::CreditOwed() {
    // Pieces still in the air count as landed.
    for (Flight& f : _flights) {
        if (f.credited) continue;
        // Keeps the landing callback from paying for this piece again.
        f.credited = true;
        _accumulated += _rewardMultiplier * (_h.hayValue ? _h.hayValue(f.type) : 0.0f);
    }
    const float whole = std::floor(_accumulated);
    _billboardAccumulated += static_cast<int>(whole);
    _accumulated -= whole;
    if (_billboardAccumulated <= 0) return;
    if (_wallet) _wallet->AddSoftCcy(_billboardAccumulated);
    if (_h.showLabel) _h.showLabel(_billboardAccumulated);
    _billboardAccumulated = 0;
    _billboardDelayTimer = _v.showBillboardDelay;
}

void TrolleyLoading::Landed() {
    --_loadingAnimationCounter;
    if (_loadingAnimationCounter <= 0 && _isReadyToUpload) {
        if (_h.scheduleLoaded) _h.scheduleLoaded();
        Send();
    }
}

void TrolleyLoading::HeroInteract(bool inside) {
    if (inside) return;
    // Runs before the guards, so leaving pays out even when the trolley is not sent.
    CreditOwed();
    if (!_isAcitve || _currentAmount <= 0 || _isUnloadState) return;
    if (_flights.empty())
        Send();
    else
        _isReadyToUpload = true;
}

void TrolleyLoading::Send() {
    _loadingAnimationCounter = 0;
    _isReadyToUpload = false;
    // Set before the hook runs, so a Step reached from it already refuses to load.
    _isUnloadState = true;
    _isFistLoaded = false;
    if (_h.send) _h.send();
}

void TrolleyLoading::Finished() {
    _timeToConsume = 0;
    _currentAmount = 0;
    _isFistLoaded = false;
}

}  // namespace game
