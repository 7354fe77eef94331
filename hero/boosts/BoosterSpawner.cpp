/*
 * Runs the pick-up through a cycle of waiting, showing and hiding. A remote config report that
 * enables boosters starts the listening; from then on each erased texel is tested in OnErased, and
 * one that passes shows the pick-up. Showing closes the _isSpawnDelay gate and starts the life
 * countdown; when that ends or the boost is taken, HideBooster starts the timer that opens the
 * gate again. The countdown and that timer sit in separate sets, so each can be cancelled alone.
 */
#include "hero/boosts/BoosterSpawner.h"

#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "hero/boosts/IBoosterFacade.h"
#include "hero/boosts/IBoostsManager.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/ITrolleyBuilding.h"

#include "engine/core/Random.h"
#include "engine/rx/FrameScheduler.h"

#include <algorithm>

namespace game {

BoosterSpawner::BoosterSpawner(Deps deps) : _d(std::move(deps)) {
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

engine::Random& BoosterSpawner::Rng() const {
    return _d.random ? *_d.random : engine::Random::Shared();
}

void BoosterSpawner::Initialize() {
    if (_d.boostsConfig.Boosters.empty() || !_d.factory) return;
    _booster = _d.factory(glm::vec3(0));
    if (_booster == nullptr) return;
    // Walking in drops the countdown; walking out starts a full SceneLifeDuration, not the rest of
    // the old one.
    _booster->OnInteract().Subscribe([this](IBoosterFacade*) { _blurDisposables.Clear(); }).AddTo(_lifetimeDisposables);
    // A trigger switched off under the hero may still report him leaving: only a shown pick-up
    // counts down.
    _booster->OnBlur()
        .Subscribe([this] {
            if (_booster->IsActive()) StartLifeCountdown();
        })
        .AddTo(_lifetimeDisposables);
    _booster->OnTake()
        .Subscribe([this](EBoost) {
            _blurDisposables.Clear();
            HideBooster();
        })
        .AddTo(_lifetimeDisposables);
    if (!_d.versionConfig.WithBoosterSystem || !_d.remoteConfigManager) return;
    _d.remoteConfigManager->OnConfigReady()
        .Subscribe([this](ERemoteConfigState) {
            const EBoostMode mode = _d.remoteConfig->BoosteSystemMode;
            // Disabled sets a level no profile goes beyond, which also stops spawning if an
            // earlier report had already subscribed. FromSecondLevel gives 2, so level 1 is
            // refused and level 2 passes.
            _spawnFromLevel = mode == EBoostMode::Disabled          ? std::numeric_limits<int>::max()
                              : mode == EBoostMode::FromSecondLevel ? 2
                                                                    : 1;
            if (mode != EBoostMode::Disabled) Subscribe();
        })
        .AddTo(_lifetimeDisposables);
}

void BoosterSpawner::Dispose() {
    _lifetimeDisposables.Dispose();
    _blurDisposables.Dispose();
    _hideDisposables.Dispose();
}

void BoosterSpawner::Subscribe() {
    // A later qualifying report only moves _spawnFromLevel: a second set of subscriptions would
    // toggle every pool entry twice and hide twice per travel.
    if (_subscribed) return;
    _subscribed = true;
    if (_d.islandProxy)
        _d.islandProxy->ErasedOne()
            .Subscribe([this](const ErasedTexel& t) { OnErased(t.pos); })
            .AddTo(_lifetimeDisposables);
    if (_d.gcLevel) {
        _d.gcLevel->OnTravel()
            .Subscribe([this](int) {
                _isFirstErased = true;
                _isSpawnDelay = true;
                // Hides the facade directly instead of through HideBooster, so travel reports no
                // despawn and starts no new gap timer.
                _booster->Hide();
                _blurDisposables.Clear();
                _hideDisposables.Clear();
            })
            .AddTo(_lifetimeDisposables);
    }
    if (_d.boostsManager) {
        const auto& states = _d.boostsManager->States();
        for (const BoostData& data : _d.boostsConfig.Boosters) {
            auto it = states.find(data.Type);
            if (it == states.end()) continue;
            const EBoost type = data.Type;
            it->second.Subscribe([this, type](bool s) { UpdatePool(type, s); }).AddTo(_lifetimeDisposables);
        }
    }
}

void BoosterSpawner::UpdatePool(EBoost type, bool state) {
    // A boost that starts leaves the pool; one that ends joins it unless it is there already.
    auto it = std::find(_awailable.begin(), _awailable.end(), type);
    if (state) {
        if (it != _awailable.end()) _awailable.erase(it);
    } else if (it == _awailable.end()) {
        _awailable.push_back(type);
    }
}

void BoosterSpawner::Delay(engine::rx::CompositeDisposable& set, glm::vec2 minMax, std::function<void()> done) {
    // Without a scheduler the callback never runs, so the gate stays closed and nothing spawns.
    if (!_d.scheduler) return;
    const double seconds = Rng().Range(minMax.x, minMax.y);
    set.Add(_d.scheduler->Timer(seconds).Subscribe([done = std::move(done)](engine::rx::Unit) { done(); }));
}

void BoosterSpawner::OnErased(glm::vec2 p) {
    if (_booster == nullptr) return;
    // The start delay counts from the first cut after a start or a travel, not from the travel
    // itself.
    if (_isFirstErased) {
        // The start delay belongs to the general set: travel does not stop it.
        Delay(_lifetimeDisposables, _d.boostsConfig.StartSpawnMinMaxDelay, [this] { _isSpawnDelay = false; });
        _isFirstErased = false;
    }
    auto profile = _d.gameProfileManager ? _d.gameProfileManager->GetGameProfile() : nullptr;
    const int level = profile ? profile->LevelNumber.Value() : 1;
    if (level < _spawnFromLevel || _isSpawnDelay || _booster->IsActive() || IsForbidden(p)) return;
    Spawn(p);
}

bool BoosterSpawner::IsForbidden(glm::vec2 p) const {
    if (!_d.versionConfig.WithBoosterTrolleyForbiddenZone || !_d.islandProxy) return false;
    ITrolleyBuilding* station = _d.islandProxy->TrolleyBuilding();
    if (station == nullptr || !station->IsInitialized()) return false;
    return station->IsPointInsideZone(p, _d.boostsConfig.SpawnDitanceFromForbiddenCollider);
}

void BoosterSpawner::Spawn(glm::vec2 p) {
    auto profile = _d.gameProfileManager ? _d.gameProfileManager->GetGameProfile() : nullptr;
    const bool firstPassDone = profile && profile->Tutorial->IsFirstBoostersSpawned;
    const EBoost type = firstPassDone ? RandomChoice() : OrderedChoice();
    // Nothing can be offered (every listed type endless): the next erase tries again.
    if (type == EBoost::None) return;
    // RandomChoice leaves its pick in the pool, so it is removed here; after OrderedChoice this
    // finds nothing.
    std::erase(_awailable, type);
    _booster->ShowBooster({p.x, 0, p.y}, type);
    _isSpawnDelay = true;
    StartLifeCountdown();
}

EBoost BoosterSpawner::OrderedChoice() {
    if (_awailable.empty()) Refill();
    if (_awailable.empty()) return EBoost::None;
    const EBoost type = _awailable.front();
    _awailable.erase(_awailable.begin());
    // The first pass ends with the pick that empties the pool: with three types waiting, the third
    // pick saves the flag, unless a boost that ended meanwhile has joined.
    if (_awailable.empty()) {
        auto profile = _d.gameProfileManager->GetGameProfile();
        profile->Tutorial->IsFirstBoostersSpawned = true;
        _d.gameProfileManager->Save();
    }
    return type;
}

EBoost BoosterSpawner::RandomChoice() {
    if (_awailable.empty()) Refill();
    if (_awailable.empty()) return EBoost::None;
    EBoost type = _awailable.front();
    // A single entry is taken even if it repeats the last type, as the loop below could never find
    // another.
    if (_awailable.size() > 1) {
        const int count = static_cast<int>(_awailable.size());
        for (int draw = 1;; ++draw) {
            type = _awailable[static_cast<size_t>(Rng().Range(0, count))];
            // The first 14 draws are discarded; from the 15th on, the first type unlike _last is
            // kept. If _last is BladeSize and draw 15 gives BladeSize again, drawing goes on until
            // another type comes up.
            if (draw >= 15 && type != _last) break;
        }
    }
    _last = type;
    return type;
}

void BoosterSpawner::Refill() {
    _awailable.clear();
    for (const BoostData& data : _d.boostsConfig.Boosters)
        if (CanOffer(data.Type)) _awailable.push_back(data.Type);
}

// Endless boosts are never offered, and running ones only when all are running. With GatherArea
// running and MaxDamage idle, only MaxDamage qualifies; with every state on, both do.
bool BoosterSpawner::CanOffer(EBoost type) const {
    if (!_d.boostsManager) return true;
    if (_d.boostsManager->IsEndless(type)) return false;
    const auto& states = _d.boostsManager->States();
    const bool allActive =
        std::all_of(states.begin(), states.end(), [](const auto& entry) { return entry.second.Value(); });
    auto it = states.find(type);
    return allActive || it == states.end() || !it->second.Value();
}

void BoosterSpawner::StartLifeCountdown() {
    // Clearing first keeps a single countdown, so an older timer cannot hide the pick-up early.
    _blurDisposables.Clear();
    if (!_d.scheduler) return;
    _blurDisposables.Add(
        _d.scheduler->Timer(_d.boostsConfig.SceneLifeDuration).Subscribe([this](engine::rx::Unit) { HideBooster(); }));
}

void BoosterSpawner::HideBooster() {
    _booster->Hide();
    _onDespawn.Execute(_booster->Type());
    // Drops an earlier gap timer, which could otherwise open the gate before the new delay is
    // over.
    _hideDisposables.Clear();
    Delay(_hideDisposables, _d.boostsConfig.SpawnMinMaxDelay, [this] { _isSpawnDelay = false; });
}

}  // namespace game
