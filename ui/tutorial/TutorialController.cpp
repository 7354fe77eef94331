/*
 * Decides when each tutorial hint shows, from game events and the progress kept in the player's
 * profile. The constructors gather the sources, Initialize subscribes one group of rules after
 * another, and Tick watches the joystick until the first move. Rules switch hints through Set and
 * ask about them through On. Progress is written to the profile's Tutorial record and then saved,
 * which keeps finished steps from starting again. Without hints, profile or config no rule is
 * installed. Several rules listen to the same active building stream, each for its own hint.
 */
#include "ui/tutorial/TutorialController.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/TutorialConfig.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/input/Joystick.h"
#include "farm/buildings/Buildings.h"
#include "hero/facade/IHeroTrunk.h"
#include "world/hub/IIslandProxy.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

namespace {

// A scene without the source (a test or tool scene) leaves the rule without it.
template <typename T>
std::shared_ptr<T> TryFind(engine::di::Resolver& r) {
    // Turns a DiError into null; other exceptions go on to the caller.
    try {
        return r.TryResolve<T>();
    } catch (const engine::di::DiError&) {
        return nullptr;
    }
}

double Realtime() {
    engine::Application* app = engine::Application::Current();
    return app ? app->GetTime().Realtime() : 0.0;
}

}  // namespace

TutorialController::TutorialController(engine::di::Resolver& r) {
    Sources s;
    s.hints = r.Resolve<ITutorialHintsController>();
    s.profileManager = r.TryResolve<IGameProfileManager>();
    s.profile = r.TryResolve<GameProfile>();
    // A profile bound directly comes first, and the manager's is the fallback.
    if (!s.profile && s.profileManager) s.profile = s.profileManager->GetGameProfile();
    s.config = r.TryResolve<TutorialConfig>();
    if (auto flags = r.TryResolve<FeatureFlagsConfig>()) s.withArrows = flags->WithArrowsTutorial;
    s.level = r.TryResolve<IGcLevel>();
    s.upgrade = r.TryResolve<IGcUpgrade>();
    if (auto island = TryFind<IIslandProxy>(r)) s.erasedOne = island->ErasedOne();
    if (auto trunk = TryFind<IHeroTrunk>(r)) s.trunkLoad = trunk->Resource().AsObservable();
    if (auto buildings = r.TryResolve<Buildings>()) s.activeBuilding = buildings->Active.AsObservable();
    if (auto stick = TryFind<engine::Joystick>(r)) {
        // The stick lives in the main scene, which outlives this one.
        engine::Joystick* joystick = stick.get();
        s.joystickDirection = [joystick] { return joystick->Direction(); };
    }
    s.realtime = Realtime;
    _sources = std::move(s);
}

TutorialController::TutorialController(Sources sources) : _sources(std::move(sources)) {
    // Fills in the clock when the caller gave none, because OnTrunkLoad calls it without a check.
    if (!_sources.realtime) _sources.realtime = Realtime;
}

void TutorialController::Initialize() {
    if (!_sources.hints || !_sources.profile || !_sources.config) return;
    // The derived flag first: the rules below read it.
    _disposables.Add(_sources.profile->SoftCurrency.Subscribe(
        [this](std::int64_t) { _firstUpgradeNotBoughtButHaveEnoughCoins.SetValue(HasEnoughCoinsForFirstUpgrade()); }));
    InstallFirstMove();
    InstallFirstMow();
    InstallBuyUpgrade();
    InstallToUpgrade();
    InstallToUnload();
    InstallToMap();
    InstallMapZone();
    InstallMapScreenBlock();
}

// Waits for the first push of the stick. Once IsMoved is set, each later call returns early.
void TutorialController::Tick() {
    if (!_sources.profile || !_sources.hints) return;
    TutorialProfile& tutorial = *_sources.profile->Tutorial;
    if (tutorial.IsMoved || !_sources.joystickDirection) return;
    const glm::vec2 direction = _sources.joystickDirection();
    // Compares the squared length, so a stick pushed less than 1e-5 from its centre counts as at
    // rest.
    if (glm::dot(direction, direction) < 1e-10f) return;
    Set(ETutorialHint::Move, false);
    // Set before Save, so that the saved profile includes it.
    tutorial.IsMoved = true;
    Save();
    Set(ETutorialHint::ToIslandArrows, true);
}

void TutorialController::InstallFirstMove() {
    // A profile that has already moved gets neither hint here.
    if (_sources.profile->Tutorial->IsMoved) return;
    Set(ETutorialHint::Move, true);
    Set(ETutorialHint::ToIslandArrows, true);
}

void TutorialController::InstallFirstMow() {
    if (_sources.profile->Tutorial->IsFirstMowed) return;
    _disposables.Add(_sources.erasedOne.Subscribe([this](const ErasedTexel&) {
        TutorialProfile& tutorial = *_sources.profile->Tutorial;
        // The subscription outlives the first erased texel. Without this second check each further
        // texel would save the profile again.
        if (tutorial.IsFirstMowed) return;
        tutorial.IsFirstMowed = true;
        Save();
        Set(ETutorialHint::ToIslandArrows, false);
    }));
}

void TutorialController::InstallBuyUpgrade() {
    _disposables.Add(_sources.activeBuilding.Subscribe([this](EBuilding building) {
        // The coin check also covers the purchase flag, so once the first upgrade is bought this
        // no longer shows the hint.
        if (building == EBuilding::Upgrade && HasEnoughCoinsForFirstUpgrade()) Set(ETutorialHint::BuyUpgrade, true);
    }));
    if (!_sources.upgrade) return;
    _disposables.Add(_sources.upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>&) {
        TutorialProfile& tutorial = *_sources.profile->Tutorial;
        // The stream reports each purchase, but only the first one changes the tutorial.
        if (tutorial.IdBoughtFirstUpgrade) return;
        Set(ETutorialHint::BuyUpgrade, false);
        tutorial.IdBoughtFirstUpgrade = true;
        Save();
    }));
}

// The flag publishes only changes: after a visit to the upgrade zone the hint comes back only once
// the coins have dropped to the threshold and risen above it again.
void TutorialController::InstallToUpgrade() {
    _disposables.Add(_firstUpgradeNotBoughtButHaveEnoughCoins.Subscribe([this](bool enough) {
        if (enough && !On(ToUpgradeHint())) Set(ToUpgradeHint(), true);
    }));
    // Arriving at the upgrade building ends the hint that leads there; the rule in
    // InstallBuyUpgrade handles what shows inside.
    _disposables.Add(_sources.activeBuilding.Subscribe([this](EBuilding building) {
        if (building == EBuilding::Upgrade && !_sources.profile->Tutorial->IdBoughtFirstUpgrade && On(ToUpgradeHint()))
            Set(ToUpgradeHint(), false);
    }));
}

void TutorialController::InstallToUnload() {
    // A profile that has used up its showings is not subscribed at all. OnTrunkLoad repeats the
    // test because the count can reach the limit during play.
    if (_sources.profile->Tutorial->ToUploadCount >= _sources.config->ToUploadCounts) return;
    _disposables.Add(_sources.trunkLoad.Subscribe([this](int load) { OnTrunkLoad(load); }));
}

// Shows the unload hint when the trunk is full and hides it once the load drops below its size.
// With a size of 20, a load of 20 shows it and 19 hides it. The size is read on each call, so a
// bigger trunk raises the bar at once.
void TutorialController::OnTrunkLoad(int load) {
    if (!_sources.upgrade) return;
    TutorialProfile& tutorial = *_sources.profile->Tutorial;
    const ETutorialHint hint = ToUnloadHint();
    const int size = _sources.upgrade->GetTrunkSize();
    if (load >= size) {
        if (On(hint) || tutorial.ToUploadCount >= _sources.config->ToUploadCounts) return;
        // The pause runs from the last hiding, so a load going back and forth around full does not
        // use up the showings. Nothing is scheduled: if the pause is not over yet, the hint waits
        // for a later load event.
        if (_sources.realtime() - _toUnloadTimer > ToUnloadPause) {
            tutorial.ToUploadCount += 1;
            Save();
            Set(hint, true);
        }
    } else if (On(hint)) {
        Set(hint, false);
        _toUnloadTimer = _sources.realtime();
        // A showing an endless trunk cut short does not count.
        if (_sources.upgrade->IsInfiniteTrunkSize()) {
            // Takes back the one added at the showing: a count of 2 became 3 then and is 2 again
            // now.
            tutorial.ToUploadCount -= 1;
            Save();
        }
    }
}

void TutorialController::InstallToMap() {
    if (!_sources.level) return;
    _disposables.Add(_sources.level->OnStarReceived().Subscribe([this](int stars) {
        // The map hints wait for the third star; the first and second pass by.
        if (stars != 3 || On(ETutorialHint::ToMapArrows)) return;
        const TutorialConfig& config = *_sources.config;
        const int level = LevelNumber();
        // The limit is inclusive: a value of 3 shows the hint on levels 1 to 3. With withArrows
        // on, the path takes the place of the arrows, and the pointer below is left out.
        if (config.ToMapShowWithLevel >= static_cast<float>(level))
            Set(_sources.withArrows ? ETutorialHint::ToMapPath : ETutorialHint::ToMapArrows, true);
        if (config.ToMapPointerShowWithLevel >= level && !_sources.withArrows) Set(ETutorialHint::ToMap, true);
        // Not bound to the level limits above: it depends on whether the first travel has been
        // completed.
        if (!_sources.profile->Tutorial->IsFirstTravelComplete) Set(ETutorialHint::ToMapCamera, true);
    }));
    // Fired before the level number changes: the level compared is the one being left.
    _disposables.Add(_sources.level->OnTravel().Subscribe([this](int) {
        const TutorialConfig& config = *_sources.config;
        // The wider of the two limits decides. With limits of 3 and 5, leaving level 5 still hides
        // the hints, while leaving level 6 returns without touching them.
        const float highest = std::max(config.ToMapShowWithLevel, static_cast<float>(config.ToMapPointerShowWithLevel));
        if (highest < static_cast<float>(LevelNumber())) return;
        Set(ETutorialHint::ToMapPath, false);
        Set(ETutorialHint::ToMapArrows, false);
        Set(ETutorialHint::ToMap, false);
        Set(ETutorialHint::ToMapCamera, false);
        _sources.profile->Tutorial->IsFirstTravelComplete = true;
        Save();
    }));
}

void TutorialController::InstallMapZone() {
    _disposables.Add(_sources.activeBuilding.Subscribe([this](EBuilding building) {
        // The old value is kept before it is overwritten, because the hint is hidden on leaving
        // the map building and not on moving between two others.
        const EBuilding previous = _previousBuilding;
        _previousBuilding = building;
        if (building == EBuilding::Map) {
            if (CurrentStars() >= 1) Set(ETutorialHint::MapTransition, true);
        } else if (previous == EBuilding::Map && On(ETutorialHint::MapTransition)) {
            Set(ETutorialHint::MapTransition, false);
        }
    }));
}

// With a limit of 2, entering the map on level 2 with three stars turns the hint on, and entering
// on level 3 turns it off. On level 2 with fewer stars it is left as it was.
void TutorialController::InstallMapScreenBlock() {
    _disposables.Add(_sources.activeBuilding.Subscribe([this](EBuilding building) {
        if (building != EBuilding::Map) return;
        const int level = LevelNumber();
        if (level <= _sources.config->MapScreenBlockWithLevel && CurrentStars() == 3)
            Set(ETutorialHint::MapScreenBlock, true);
        if (level > _sources.config->MapScreenBlockWithLevel) Set(ETutorialHint::MapScreenBlock, false);
    }));
}

void TutorialController::Save() {
    // Without a manager the progress stays in the profile object alone.
    if (_sources.profileManager) _sources.profileManager->Save(false);
}

int TutorialController::LevelNumber() const {
    return _sources.profile->LevelNumber.Value();
}

int TutorialController::CurrentStars() const {
    const GameProfile& profile = *_sources.profile;
    const int index = profile.LevelInWorld();
    // An index outside the list, like an empty entry below, counts as no stars, so the hints that
    // need stars are not shown.
    if (index < 0 || index >= static_cast<int>(profile.Levels.size())) return 0;
    auto level = profile.Levels[static_cast<std::size_t>(index)];
    return level ? level->Stars.Value() : 0;
}

bool TutorialController::HasEnoughCoinsForFirstUpgrade() const {
    // The comparison is strict: with an amount of 100, 100 coins are not enough and 101 are.
    return !_sources.profile->Tutorial->IdBoughtFirstUpgrade &&
           _sources.profile->SoftCurrency.Value() > _sources.config->ToUpgradeCurrencyAmount;
}

// Showing, testing and hiding all take the hint from here, so they act on the same variant.
// ToUnloadHint does the same for unloading.
ETutorialHint TutorialController::ToUpgradeHint() const {
    return _sources.withArrows ? ETutorialHint::ToUpgradePath : ETutorialHint::ToUpgrade;
}

ETutorialHint TutorialController::ToUnloadHint() const {
    return _sources.withArrows ? ETutorialHint::ToUnloadPath : ETutorialHint::ToUnload;
}

}  // namespace game
