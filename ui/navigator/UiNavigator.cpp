/*
 * Translates the active building into a screen id and applies that id to all registered screens.
 * Following starts with Initialize and ends with Dispose; Open can also be called directly and
 * takes the same path.
 */
#include "ui/navigator/UiNavigator.h"

#include "core/controller/IGameController.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/Buildings.h"
#include "ui/screens/IUiScreen.h"

namespace game {

UiNavigator::UiNavigator(engine::di::Resolver& resolver)
    : UiNavigator(resolver.ResolveAll<IUiScreen>(), resolver.Resolve<Buildings>(),
                  resolver.Resolve<IGameController>()) {}

UiNavigator::UiNavigator(std::vector<std::shared_ptr<IUiScreen>> screens, std::shared_ptr<Buildings> buildings,
                         std::shared_ptr<IGameController> gameController)
    : _screens(std::move(screens)), _buildings(std::move(buildings)), _gameController(std::move(gameController)) {}

void UiNavigator::Initialize() {
    _lifetimeDisposables.Add(_buildings->Active.Subscribe([this](EBuilding building) { Open(GetScreen(building)); }));
}

EScreen UiNavigator::GetScreen(EBuilding building) const {
    // Asked before the switch, so a locked shop gives Locked and not Shop. Buildings without a
    // screen of their own give None.
    if (_gameController->IsBuildingLocked(building)) return EScreen::Locked;
    switch (building) {
        case EBuilding::Upgrade:
            return EScreen::Upgrade;
        case EBuilding::Shop:
            return EScreen::Shop;
        case EBuilding::Map:
            return EScreen::Map;
        case EBuilding::FarmUpgrade:
            return EScreen::FarmUpgrade;
        default:
            return EScreen::None;
    }
}

void UiNavigator::Open(EScreen screen) {
    // A request made while disabled is dropped, not kept: the current id and visibility stay, and
    // enabling again does not replay it.
    if (_disabled) return;
    // Set before the loop, so code run by a ShowHide already reads the new id.
    _screen.SetValue(screen);
    // Even an unchanged value re-applies visibility (a button may have shown another screen).
    for (auto& s : _screens) s->ShowHide(s->Screen() == screen);
}

}  // namespace game
