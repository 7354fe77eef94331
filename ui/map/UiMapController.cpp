/*
 * Turns two signals, the active building and the screen's close command, into OpenHandler and
 * CloseHandler. Both run the base's handling first and then switch the HUD, if there is one.
 * Nothing reacts before Initialize, which puts both subscriptions in LifetimeDisposables.
 */
#include "ui/map/UiMapController.h"

#include "core/config/EBuilding.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "engine/rx/FrameScheduler.h"
#include "farm/buildings/Buildings.h"
#include "ui/IUiNavigator.h"
#include "ui/hud/IHudView.h"
#include "ui/map/IUiMapScreen.h"
#include "ui/screens/IUiScreen.h"

#include <stdexcept>

namespace game {

using engine::di::TryFound;

namespace {

// The map screen as the framework base sees it: the same component through IUiScreen.
class MapScreenView final : public IUiScreen {
public:
    explicit MapScreenView(IUiMapScreen& screen) : _screen(screen) {}
    engine::rx::ReactiveCommand<>& OnClose() override { return _screen.OnClose(); }
    engine::rx::ReactiveCommand<>& OnShow() override { return _screen.OnShow(); }
    EScreen Screen() const override { return _screen.Screen(); }
    void ShowHide(bool show) override { _screen.ShowHide(show); }

private:
    // Not owned: the controller's _d.screen keeps the screen alive, and _view is declared after
    // _d, so the adapter goes first.
    IUiMapScreen& _screen;
};

}  // namespace

UiMapController::UiMapController(engine::di::Resolver& r)
    : UiMapController(Deps{TryFound<IHudView>(r), r.Resolve<IUiMapScreen>(), r.Resolve<Buildings>(),
                           r.Resolve<IUiNavigator>(), r.TryResolve<engine::rx::FrameScheduler>()}) {}

// The base is constructed before _d, so it reads the navigator and scheduler before the move
// empties deps.
UiMapController::UiMapController(Deps deps) : UiControllerBase(deps.navigator, deps.scheduler), _d(std::move(deps)) {
    if (!_d.screen || !_d.buildings || !_d.navigator)
        throw std::invalid_argument("UiMapController needs the map screen, the buildings and the navigator");
    _view = std::make_unique<MapScreenView>(*_d.screen);
}

IUiScreen& UiMapController::Screen() {
    return *_view;
}

void UiMapController::OpenHandler() {
    UiControllerBase::OpenHandler();
    if (_d.hud) _d.hud->SetActive(false);
}

void UiMapController::CloseHandler() {
    UiControllerBase::CloseHandler();
    if (_d.hud) _d.hud->SetActive(true);
}

void UiMapController::Initialize() {
    // The lambda remembers the last building, since a close depends on what was left: None to Map
    // opens, Map to Shop closes, Shop to None does nothing.
    LifetimeDisposables.Add(
        _d.buildings->Active.Subscribe([this, previous = EBuilding::None](EBuilding building) mutable {
            const EBuilding was = previous;
            previous = building;
            if (building == EBuilding::Map)
                OpenHandler();
            else if (was == EBuilding::Map)
                CloseHandler();
        }));
    // This leaves previous at Map, so walking out afterwards runs CloseHandler again.
    LifetimeDisposables.Add(_d.screen->OnClose().Subscribe([this] { CloseHandler(); }));
}

}  // namespace game
