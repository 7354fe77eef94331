/*
 * Passes the level's stars and progress to the view, first as they stand at Initialize and then on
 * each change event.
 */
#include "ui/hud/HudLevelProgressController.h"

#include "core/level/IGcLevel.h"
#include "ui/hud/IHudLevelProgressView.h"

namespace game {

HudLevelProgressController::HudLevelProgressController(std::shared_ptr<IHudLevelProgressView> view,
                                                       std::shared_ptr<IGcLevel> level)
    : _view(std::move(view)), _level(std::move(level)) {}

void HudLevelProgressController::Initialize() {
    if (!_view || !_level) return;
    _stars = _level->CurrentLevelStars();
    ShowStars(_stars);
    _view->SetProgressRate(_level->CurrentProgress());
    _level->OnLevelProgressChange()
        .Subscribe([this](float value) { _view->SetProgressRate(value); })
        .AddTo(_subscriptions);
    _level->OnStarReceived()
        .Subscribe([this](int stars) {
            ShowStars(stars);
            // _stars still holds the previous count here: going from 0 to 1 plays the banner,
            // while a first star already present at Initialize, or 1 reported again, does not.
            if (stars == 1 && stars > _stars) _view->PlayNextLevel(_level->IsFinalLevel());
            _stars = stars;
        })
        .AddTo(_subscriptions);
}

void HudLevelProgressController::ShowStars(int stars) {
    // Clearing first lets the count drop too: 2 lights indexes 0 and 1, and 0 lights none.
    _view->ResetStars();
    for (int i = 0; i < stars; ++i) _view->SetStarActive(i);
}

}  // namespace game
