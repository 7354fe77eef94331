/*
 * Keeps a running flag and a countdown per configured boost type and turns each boost into calls
 * on the hero, trunk and upgrade collaborators. Initialize fills both maps and the type list, so
 * it has to run before ApplyBoost or CanselBoost, whose at() lookups throw for an unknown type.
 * Tick drains the running timers and ends expired boosts through CanselBoost, the same route
 * travel uses. What ApplyBoost switches on for a type, CanselBoost switches off, so the two
 * switches have to change together.
 */
#include "hero/boosts/BoostsManager.h"

#include "core/level/IGcLevel.h"
#include "core/upgrade/IGcUpgrade.h"
#include "hero/facade/IHeroBoosts.h"
#include "hero/facade/IHeroTrunk.h"
#include "services/IRemoteConfigManager.h"
#include "services/RemoteConfig.h"

#include "engine/text/EnumNames.h"

#include <stdexcept>
#include <string>

namespace game {

BoostsManager::BoostsManager(Deps deps) : _d(std::move(deps)) {
    // IsEndless and the subscriptions read remoteConfig without a null check, so a default one
    // fills the gap.
    if (!_d.remoteConfig) _d.remoteConfig = std::make_shared<RemoteConfig>();
}

void BoostsManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    for (const BoostData& data : _d.boostsConfig.Boosters) {
        // The maps would ignore a repeated type, but _availables would hold it twice and Tick
        // would subtract the frame time twice.
        if (_timers.contains(data.Type))
            throw std::invalid_argument("Boost " + std::string(engine::EnumName(data.Type)) + " is listed twice");
        _timers.emplace(data.Type,
                        engine::rx::ReactiveProperty<float>(static_cast<float>(_d.boostsConfig.BoostDuration)));
        _states.emplace(data.Type, engine::rx::ReactiveProperty<bool>(false));
        _availables.push_back(data.Type);
    }
    if (_d.gcLevel) {
        _d.gcLevel->OnLoadingComplete()
            .Subscribe([this] {
                if (_d.remoteConfig->IsMagnetEnabled) ApplyBoost(EBoost::GatherArea, true);
            })
            .AddTo(_lifetimeDisposables);
    }
    // Leaves only after the magnet subscription above, so the endless gathering boost works even
    // with the booster system off.
    if (!_d.versionConfig.WithBoosterSystem || !_d.remoteConfigManager) return;
    _d.remoteConfigManager->OnConfigReady()
        .Subscribe([this](ERemoteConfigState) {
            if (_d.remoteConfig->BoosteSystemMode != EBoostMode::Disabled) SetupBoosters();
        })
        .AddTo(_lifetimeDisposables);
}

void BoostsManager::SetupBoosters() {
    // Every qualifying readiness report asks for this; a second set of subscriptions would cancel
    // each boost twice per travel.
    if (_boostersSet) return;
    _boostersSet = true;
    if (_d.gcLevel) {
        _d.gcLevel->OnTravel()
            .Subscribe([this](int) {
                // Boosts that are not running are cancelled too, so OnBoostCansel fires for every
                // type that is not endless.
                for (EBoost type : _availables) CanselBoost(type);
            })
            .AddTo(_lifetimeDisposables);
    }
    auto trunk = _states.find(EBoost::EndlessTrunk);
    if (trunk != _states.end()) {
        // The trunk's fullness and its displays are re-evaluated when the endless trunk starts or ends.
        trunk->second
            .Subscribe([this](bool) {
                if (_d.heroTrunk) _d.heroTrunk->RefreshResource();
            })
            .AddTo(_lifetimeDisposables);
    }
}

bool BoostsManager::IsEndless(EBoost type) const {
    return _d.remoteConfig->IsMagnetEnabled && type == EBoost::GatherArea;
}

void BoostsManager::ApplyBoost(EBoost type, bool withoutFx) {
    auto& state = _states.at(type);
    if (!IsEndless(type)) {
        // Checked before this boost's own state is set below; otherwise a first boost would count
        // itself and report a recharge.
        bool anyActive = false;
        for (EBoost t : _availables) anyActive = anyActive || _states.at(t).Value();
        if (anyActive) _onBoostRecharge.Execute();
        const auto duration = static_cast<float>(_d.boostsConfig.BoostDuration);
        // With a duration of 30, a boost at 12 seconds goes back to 30 when another is applied,
        // and both then run down together.
        for (EBoost t : _availables) _timers.at(t).SetValue(duration);
    }
    // Applying a boost that already runs skips the effects and only restarts the timers and
    // reports the apply.
    if (!state.Value()) {
        const BoostsConfig& c = _d.boostsConfig;
        IHeroBoosts* hero = _d.heroBoosts.get();
        switch (type) {
            case EBoost::GatherArea:
                if (hero) {
                    hero->SetHayTriggerRadius(c.BoostRadius);
                    hero->SetForceCollectState(true);
                }
                break;
            case EBoost::BladeSize:
                if (hero)
                    hero->SetSawDiscScale(
                        {c.SawScaleHorizontalMultiplier, c.SawScaleVerticalMultiplier, c.SawScaleHorizontalMultiplier},
                        c.SawScaleAnimationDuration);
                break;
            case EBoost::EndlessTrunk:
                if (_d.gcUpgrade) _d.gcUpgrade->SetInfiniteTrunkSize(true);
                if (_d.heroTrunk) _d.heroTrunk->SetInfiniteTrunkState(true);
                break;
            case EBoost::MaxDamage:
                if (_d.gcUpgrade) _d.gcUpgrade->InfinitePower().SetValue(true);
                if (hero)
                    hero->SetSawDiscScale({1, c.SawScaleMaxDamageMultiplier, 1}, c.SawScaleMaxDamageAnimationDuration);
                break;
            case EBoost::None:
                break;
        }
        // The flag is inverted: a quiet apply passes false, as CanselBoost does.
        if (hero) hero->PlayStopBoostFx(!withoutFx, type);
    }
    // Set before the command runs, so OnBoostApply subscribers already read the boost as running.
    state.SetValue(true);
    _onBoostApply.Execute(type);
}

void BoostsManager::CanselBoost(EBoost type) {
    // An endless boost keeps its state and effects, and no cancel is reported.
    if (IsEndless(type)) return;
    auto& state = _states.at(type);
    auto& timer = _timers.at(type);
    const BoostsConfig& c = _d.boostsConfig;
    IHeroBoosts* hero = _d.heroBoosts.get();
    switch (type) {
        case EBoost::GatherArea:
            if (hero) {
                hero->SetHayTriggerRadius(c.DefaultRadius);
                hero->SetForceCollectState(false);
            }
            break;
        case EBoost::BladeSize:
            if (hero) hero->ResetSawDiscScale(c.SawScaleAnimationDuration);
            break;
        case EBoost::EndlessTrunk:
            if (_d.gcUpgrade) _d.gcUpgrade->SetInfiniteTrunkSize(false);
            if (_d.heroTrunk) _d.heroTrunk->SetInfiniteTrunkState(false);
            break;
        case EBoost::MaxDamage:
            if (_d.gcUpgrade) _d.gcUpgrade->InfinitePower().SetValue(false);
            if (hero) hero->ResetSawDiscScale(c.SawScaleMaxDamageAnimationDuration);
            break;
        case EBoost::None:
            break;
    }
    if (hero) hero->PlayStopBoostFx(false, type);
    // State and timer are both reset before the command, so OnBoostCansel subscribers see a
    // stopped boost with a full countdown.
    state.SetValue(false);
    timer.SetValue(static_cast<float>(c.BoostDuration));
    _onBoostCansel.Execute(type);
}

void BoostsManager::Tick() {
    // Without a time source the step is 0 and the countdowns stand still.
    const float dt = _d.deltaTime ? _d.deltaTime() : 0.0f;
    for (EBoost type : _availables) {
        if (!_states.at(type).Value() || IsEndless(type)) continue;
        auto& timer = _timers.at(type);
        timer.SetValue(timer.Value() - dt);
        // With 0.01 left, a 0.02 frame gives -0.01; the boost ends and CanselBoost writes the full
        // duration back.
        if (timer.Value() <= 0) CanselBoost(type);
    }
}

}  // namespace game
