#include "ui/map/MapIslandController.h"

#include "core/profile/GameProfile.h"
#include "core/profile/LevelProfile.h"
#include "engine/di/Resolver.h"
#include "ui/map/IMapIslandView.h"

namespace game {

MapIslandController::MapIslandController(engine::di::Resolver& r)
    : MapIslandController(*r.Resolve<int>(), r.Resolve<LevelProfile>(), r.Resolve<GameProfile>(),
                          r.Resolve<IMapIslandView>()) {}

MapIslandController::MapIslandController(int islandNumber, std::shared_ptr<LevelProfile> level,
                                         std::shared_ptr<GameProfile> profile, std::shared_ptr<IMapIslandView> view)
    : _islandNumber(islandNumber), _level(std::move(level)), _profile(std::move(profile)), _view(std::move(view)) {}

void MapIslandController::Initialize() {
    _subscriptions.Add(_profile->LevelNumber.Subscribe([this](int) { Refresh(); }));
    _subscriptions.Add(_level->Stars.Subscribe([this](int) { Refresh(); }));
    _subscriptions.Add(_level->Unlocked.Subscribe([this](bool) { Refresh(); }));
}

void MapIslandController::Dispose() {
    _subscriptions.Dispose();
}

void MapIslandController::Refresh() {
    _view->SetIslandNumber(_islandNumber);
    const bool here = _profile->LevelInWorld() == _islandNumber;
    const bool unlocked = _level->Unlocked.Value();
    _view->SetActive_UnlockedImage(unlocked && !here);
    _view->SetActive_LockedImage(!unlocked);
    _view->SetActive_YouAreHere(here);
    _view->SetStars(_level->Stars.Value());
}

}  // namespace game
