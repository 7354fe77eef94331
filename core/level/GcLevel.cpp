/*
 * Moves the player between islands and turns progress on the current island into stars and
 * unlocks. Travel goes through CanTravel, then announces, unloads, changes the level number, saves
 * and loads; a flag blocks further travel until the scene manager reports the island loaded.
 * Progress flows from SetProgress to UpdateStars, which may award a star and open the next island.
 * Level and star values live in the profile, which is fetched again for each use.
 */
#include "core/level/GcLevel.h"

#include "core/config/GameplayConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/startup/IScenesManager.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace game {

GcLevel::Collaborators GcLevel::ResolveCollaborators(engine::di::Resolver& resolver) {
    return Collaborators{resolver.Resolve<IGameProfileManager>(), resolver.Resolve<IScenesManager>(),
                         resolver.Resolve<ScenesConfig>(), resolver.Resolve<GameplayConfig>()};
}

GcLevel::GcLevel(engine::di::Resolver& resolver) : GcLevel(ResolveCollaborators(resolver)) {}

GcLevel::GcLevel(Collaborators services) : _services(std::move(services)) {
    if (!_services.profiles || !_services.scenes || !_services.scenesConfig || !_services.gameplay)
        throw std::invalid_argument("GcLevel needs the profile manager, the scene manager and their configuration");
    _services.scenes->OnIslandLoaded().Subscribe([this] { _travelInProgress = false; }).AddTo(_subscriptions);
}

GameProfile& GcLevel::Profile() const {
    return *_services.profiles->GetGameProfile();
}

LevelProfile& GcLevel::CurrentLevelProfile() const {
    auto level = Profile().CurrentLevel();
    if (!level) throw std::logic_error("GcLevel: the current island has no level entry");
    return *level;
}

int GcLevel::CurrentLevelStars() const {
    return CurrentLevelProfile().Stars.Value();
}

bool GcLevel::IsFinalLevel() const {
    return Profile().LevelInWorld() == static_cast<int>(_services.scenesConfig->Islands.size());
}

float GcLevel::CurrentProgress() const {
    const auto& progress = CurrentLevelProfile().Progress;
    return progress ? progress->Value() : 0.0f;
}

// --- Travel

int GcLevel::ClampedTarget(int delta) const {
    const int target = Profile().LevelNumber.Value() + delta;
    // Targets below 1 become 1: from level 3 a delta of -5 gives 1. From level 1 a delta of -1
    // also gives 1, which equals the current level, so CanGoToIslandDelta refuses it.
    return target < 2 ? 1 : target;
}

bool GcLevel::CanGoToIslandDelta(int delta) const {
    return ClampedTarget(delta) != Profile().LevelNumber.Value();
}

void GcLevel::TryGoToIslandDelta(int delta) {
    if (CanGoToIslandDelta(delta)) GoToIsland(ClampedTarget(delta));
}

void GcLevel::RestartIsland() {
    GoToIsland(Profile().LevelNumber.Value());
}

void GcLevel::GoToNextIsland() {
    GoToIsland(Profile().LevelNumber.Value() + 1);
}

bool GcLevel::CanTravel(int islandNumber) const {
    if (islandNumber < 1) {
        engine::Log::Warning("GoToIsland: level {} is below 1; staying on level {}", islandNumber,
                             Profile().LevelNumber.Value());
        return false;
    }
    if (_travelInProgress) {
        engine::Log::Warning("GoToIsland: an island is still loading; the travel to level {} is ignored", islandNumber);
        return false;
    }
    return true;
}

void GcLevel::GoToIsland(int islandNumber) {
    if (CanTravel(islandNumber)) Travel(islandNumber);
}

void GcLevel::Travel(int islandNumber) {
    // Subscribers hear the target while the old island and level number are still in place.
    _onTravel.OnNext(islandNumber);
    // The level number is still the old one, so the island being left is unloaded.
    _services.scenes->UnloadIsland();
    SetLevelLoaded(false);
    Profile().SetCurrentLevel(islandNumber);
    _services.profiles->Save(false);
    // Set before LoadIsland, so that a load reported as finished within that call clears the flag
    // rather than leaving travel blocked.
    _travelInProgress = true;
    _services.scenes->LoadIsland();
}

void GcLevel::ResetGame() {
    // The callback holds its own shared pointer to the manager, so it doesn't depend on this
    // object outliving the reload.
    auto profiles = _services.profiles;
    _services.scenes->ReloadAllScenes([profiles] { profiles->ResetProfile(); });
}

// --- Progress and stars

void GcLevel::SetProgress(float value) {
    LevelProfile& level = CurrentLevelProfile();
    // Progress can be null until ResetProgress creates it, and the next line dereferences it.
    if (!level.Progress) level.ResetProgress();
    level.Progress->SetValue(value);
    _onLevelProgressChange.OnNext(value);
    UpdateStars(value);
}

void GcLevel::IncreaseProgress(float addon) {
    // Caps the top end only: 0.95 + 0.1 gives 1.0.
    SetProgress(std::min(CurrentProgress() + addon, 1.0f));
}

void GcLevel::UpdateStars(float p) {
    const GameplayConfig& rates = *_services.gameplay;
    LevelProfile& level = CurrentLevelProfile();
    const int s = level.Stars.Value();
    // The rates are exclusive, so progress equal to a rate earns nothing. With rates 0.3, 0.6 and
    // 0.9, a jump from 0 to 0.95 gives the first star, and two more reports of 0.95 give the
    // second and third.
    const bool due = (p > rates.FirstRewardRate && s <= 0) || (p > rates.SecondRewardRate && s < 2) ||
                     (p > rates.ThirdRewardRate && s < 3);
    if (!due) return;
    // One star per call, even past several rates: the next report adds the next.
    const int stars = s + 1;
    level.Stars.SetValue(stars);

    GameProfile& profile = Profile();
    const int next = profile.LevelInWorld() + 1;
    const int islands = static_cast<int>(_services.scenesConfig->Islands.size());
    // Only the first star opens the next island. The checks on range, null and Unlocked come first
    // because UnlockIsland throws for an island that is already open and dereferences its entry
    // unchecked.
    if (stars == 1 && next <= islands && next < static_cast<int>(profile.Levels.size()) && profile.Levels[next] &&
        !profile.Levels[next]->Unlocked.Value())
        UnlockIsland(next);

    _onStarReceived.OnNext(stars);
    _services.profiles->Save(false);
}

void GcLevel::UnlockIsland(int islandInWorld) {
    LevelProfile& level = *Profile().Levels.at(islandInWorld);
    if (level.Unlocked.Value()) throw std::logic_error(fmt::format("Island {0} already unlocked.", islandInWorld));
    level.Unlocked.SetValue(true);
    _onLevelUnlock.OnNext(islandInWorld);
    _services.profiles->Save(false);
}

}  // namespace game
