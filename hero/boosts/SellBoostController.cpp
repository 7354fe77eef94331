/*
 * Enable fills the countdown and raises the building's multiplier; Tick drains the countdown, then
 * resets the multiplier.
 */
#include "hero/boosts/SellBoostController.h"

#include "hero/boosts/ISellBoostTarget.h"

namespace game {

SellBoostController::SellBoostController(const BoostsConfig& boostsConfig,
                                         std::shared_ptr<ISellBoostTarget> unloadBuilding,
                                         std::function<float()> deltaTime)
    : _boostsConfig(boostsConfig), _unloadBuilding(std::move(unloadBuilding)), _deltaTime(std::move(deltaTime)) {}

void SellBoostController::Enable() {
    _isActive = true;
    _remain.SetValue(_boostsConfig.SellBoostTime);
    // The rate is a bonus on top of the normal pay: 0.5 gives a multiplier of 1.5.
    if (_unloadBuilding) _unloadBuilding->SetRewardMultiplier(_boostsConfig.SellBoostRate + 1.0f);
}

void SellBoostController::Tick() {
    if (_remain.Value() > 0) {
        _remain.SetValue(_remain.Value() - (_deltaTime ? _deltaTime() : 0.0f));
        // The frame that reaches zero still counts as active; the reset comes on the next Tick.
        return;
    }
    _isActive = false;
    if (_unloadBuilding) _unloadBuilding->ResetRewardMultiplier();
}

}  // namespace game
