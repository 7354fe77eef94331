/*
 * Keeps one map tile in step with the profile and turns its travel presses into level changes.
 * Initialize subscribes to the view, the saved values and the map screen; a change of a saved
 * value leads to Refresh, which redraws from the current state rather than from the value passed
 * in. Dispose ends those subscriptions, whose callbacks capture this. The level service and the
 * screen are optional, while the level, profile and view are used unchecked and must not be null.
 */
#include "ui/map/MapIslandController.h"

#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "engine/ui/RectTransform.h"
#include "ui/map/IMapIslandView.h"
#include "ui/map/IUiMapScreen.h"

namespace game {

using engine::di::TryFound;

MapIslandController::MapIslandController(engine::di::Resolver& r)
    : MapIslandController(*r.Resolve<int>(), r.Resolve<LevelProfile>(), r.Resolve<GameProfile>(),
                          r.Resolve<IMapIslandView>(), r.TryResolve<IGcLevel>(), TryFound<IUiMapScreen>(r)) {}

MapIslandController::MapIslandController(int islandNumber, std::shared_ptr<LevelProfile> level,
                                         std::shared_ptr<GameProfile> profile, std::shared_ptr<IMapIslandView> view,
                                         std::shared_ptr<IGcLevel> gcLevel, std::shared_ptr<IUiMapScreen> screen)
    : _islandNumber(islandNumber),
      _level(std::move(level)),
      _profile(std::move(profile)),
      _view(std::move(view)),
      _gcLevel(std::move(gcLevel)),
      _screen(std::move(screen)) {}

int MapIslandController::TravelLevelNumber() const {
    // Entry 0 of Levels is not counted as an island, hence the minus one. With 11 entries there
    // are 10 islands, so tile 4 travels to level 4 in world 1 and to 4 + 2 * 10 = 24 in world 3.
    const int islands = static_cast<int>(_profile->Levels.size()) - 1;
    return _islandNumber + (_profile->WorldNumber.Value() - 1) * islands;
}

void MapIslandController::Initialize() {
    // Every press travels; the lock only changes which images show.
    _subscriptions.Add(_view->OnTravel().Subscribe([this] {
        if (_gcLevel) _gcLevel->GoToIsland(TravelLevelNumber());
    }));
    _subscriptions.Add(_profile->LevelNumber.Subscribe([this](int) { Refresh(); }));
    _subscriptions.Add(_level->Stars.Subscribe([this](int) { Refresh(); }));
    _subscriptions.Add(_level->Unlocked.Subscribe([this](bool) { Refresh(); }));
    // The world's first island is at the top already.
    if (IsHere() && _islandNumber != 1) ScrollHere();
    if (_screen)
        _subscriptions.Add(_screen->OnShow().Subscribe([this] {
            // Island 1 is not left out here, because the list may have been scrolled away from the
            // top since the last showing.
            if (IsHere()) ScrollHere();
        }));
}

void MapIslandController::Dispose() {
    _subscriptions.Dispose();
}

bool MapIslandController::IsHere() const {
    return _profile->LevelInWorld() == _islandNumber;
}

void MapIslandController::ScrollHere() {
    if (!_screen) return;
    if (engine::ui::RectTransform* anchor = _view->Ancor()) _screen->ScrollToIsland(*anchor);
}

void MapIslandController::Refresh() {
    _view->SetIslandNumber(_islandNumber);
    _view->SetActive_UnlockedImage(false);
    _view->SetActive_LockedImage(false);
    _view->SetActive_YouAreHere(false);
    const bool here = IsHere();
    const bool unlocked = _level->Unlocked.Value();
    // An unlocked tile shows either the unlocked image or the hero mark, not both; a locked tile
    // shows the locked image in either case.
    _view->SetActive_UnlockedImage(unlocked && !here);
    _view->SetActive_LockedImage(!unlocked);
    _view->SetActive_YouAreHere(here);
    _view->SetStars(_level->Stars.Value());
}

}  // namespace game
