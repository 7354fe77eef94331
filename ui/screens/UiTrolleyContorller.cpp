#include "ui/screens/UiTrolleyContorller.h"

#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "ui/IUiNavigator.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/ITrolleyBuilding.h"

namespace game {

UiTrolleyContorller::UiTrolleyContorller(Deps deps) : _d(std::move(deps)) {}

void UiTrolleyContorller::Initialize() {
    if (!_d.gcLevel) return;
    _disposables.Add(_d.gcLevel->OnLoadingComplete().Subscribe([this] { Follow(); }));
}

void UiTrolleyContorller::Dispose() {
    _stationDisposables.Dispose();
    _disposables.Dispose();
}

void UiTrolleyContorller::Follow() {
    _stationDisposables.Clear();
    _isTaken = false;
    _isOpen = false;
    _station = _d.islandProxy ? _d.islandProxy->TrolleyBuilding() : nullptr;
    if (_station == nullptr) return;
    _stationDisposables.Add(_station->OnHeroInteract().Subscribe([this](bool inside) { HeroInteract(inside); }));
}

void UiTrolleyContorller::HeroInteract(bool inside) {
    if (!inside) {
        Close();
        return;
    }
    if (_isTaken) return;
    _isOpen = true;
    if (_d.navigator) _d.navigator->Open(EScreen::Trolley);
}

bool UiTrolleyContorller::IsFree() const {
    auto profile = _d.profileManager ? _d.profileManager->GetGameProfile() : nullptr;
    return profile && profile->LevelNumber.Value() < _d.trolleyConfig.PaidLevelFrom;
}

void UiTrolleyContorller::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_d.navigator && _d.navigator->Screen().Value() == EScreen::Trolley) _d.navigator->Open(EScreen::None);
}

bool UiTrolleyContorller::TakeFree() {
    if (!_isOpen || !IsFree()) return false;
    Take(true);
    return true;
}

bool UiTrolleyContorller::TakeForGems() {
    if (!_isOpen || !_d.gameController || !_d.gameController->TrySpendHardCcy(Price())) return false;
    Take(false);
    return true;
}

void UiTrolleyContorller::Take(bool isFree) {
    Close();
    _isTaken = true;
    if (_station == nullptr) return;
    _station->SetActive(true);
    _station->BoughtHandler(isFree);
}

}  // namespace game
