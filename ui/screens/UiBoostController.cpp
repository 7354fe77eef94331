#include "ui/screens/UiBoostController.h"

#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/RemoteConfig.h"
#include "ui/IUiNavigator.h"

#include <limits>

namespace game {

UiBoostController::UiBoostController(Deps deps) : _d(std::move(deps)) {
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

void UiBoostController::Initialize() {
    IBoosterFacade* booster = _d.spawner ? _d.spawner->Booster() : nullptr;
    if (booster == nullptr) return;
    _disposables.Add(booster->OnInteract().Subscribe([this](IBoosterFacade* b) { Open(b->Type()); }));
    _disposables.Add(booster->OnBlur().Subscribe([this] { Close(); }));
}

bool UiBoostController::IsFree() const {
    const EBoostMode mode = _d.remoteConfig->BoosteSystemMode;
    const int firstLevel = mode == EBoostMode::Disabled          ? std::numeric_limits<int>::max()
                           : mode == EBoostMode::FromSecondLevel ? 2
                                                                 : 1;
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    return profile && profile->LevelNumber.Value() == firstLevel;
}

void UiBoostController::Open(EBoost type) {
    _type = type;
    _isOpen = true;
    if (_d.navigator) _d.navigator->Open(EScreen::Boost);
}

void UiBoostController::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_d.navigator && _d.navigator->Screen().Value() == EScreen::Boost) _d.navigator->Open(EScreen::None);
}

bool UiBoostController::TakeFree() {
    if (!_isOpen || !IsFree()) return false;
    Take();
    return true;
}

bool UiBoostController::TakeForGems() {
    if (!_isOpen || !_d.gameController || !_d.gameController->TrySpendHardCcy(Price())) return false;
    Take();
    return true;
}

void UiBoostController::Take() {
    const EBoost type = _type;
    Close();
    if (IBoosterFacade* booster = _d.spawner ? _d.spawner->Booster() : nullptr) booster->Take();
    if (_d.boostsManager) _d.boostsManager->ApplyBoost(type, false);
}

}  // namespace game
