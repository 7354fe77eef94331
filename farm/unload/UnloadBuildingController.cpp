/*
 * Turns the trunk's hay into coins, driven by reactive inputs and a per-frame loop. Initialize
 * combines the active building with the trunk's amount, and changes of that pair reach
 * StartStopUnload, which sets the pace; Tick then takes pieces through UnloadHay. A piece ends in
 * CollectHay, at once or after its jump, and adds to _accumulated. Whole coins move from there to
 * _billboardAccumulated and on to the game controller, while fractions stay for the next batch.
 * Dispose settles both sums and the pieces still in the air.
 */
#include "farm/unload/UnloadBuildingController.h"

#include "core/config/EBuilding.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/LevelGenConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "core/utils/ExtensionMethods.h"
#include "core/utils/GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/money/IUiGetRewardEffect.h"
#include "farm/unload/IUnloadBuildingView.h"
#include "hero/facade/IHeroTrunk.h"
#include "services/RemoteConfig.h"
#include "world/hay/IHayPropBlocks.h"
#include "world/hub/IIslandProxy.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace game {

UnloadBuildingController::UnloadBuildingController(engine::di::Resolver& r)
    : UnloadBuildingController(
          Collaborators{r.Resolve<IBuildingBase>(), r.Resolve<UnloadBuildingConfig>(), r.Resolve<IHeroTrunk>(),
                        r.Resolve<Buildings>(), r.Resolve<IGameProfileManager>(), r.Resolve<IIslandProxy>(),
                        r.Resolve<Hay::Pool>(), r.Resolve<IHayPropBlocks>(), r.Resolve<IUnloadBuildingView>(),
                        r.Resolve<IGameController>(), r.TryResolve<IUiGetRewardEffect>(), r.Resolve<GameProfile>(),
                        r.Resolve<FeatureFlagsConfig>(), r.Resolve<RemoteConfig>(), r.Resolve<IGcLevel>(), nullptr}) {}

UnloadBuildingController::UnloadBuildingController(Collaborators services) : _s(std::move(services)) {
    if (!_s.deltaTime) _s.deltaTime = GameTime::DeltaTime;
}

// Creates the building's profile entry on first use, so callers can rely on a valid reference.
BuildingProfile& UnloadBuildingController::Profile() const {
    auto& entry = _s.gameProfile->Buildings[_s.buildingBase->Type()];
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return *entry;
}

void UnloadBuildingController::Initialize() {
    // Set before the first draw below, which scales the drawn amount by it.
    _rewardMultiplier = _s.remoteConfig->UnloadRewardMultiplier;
    SelectNextCoinsAmount();

    // Reduced to a yes or no, so selling a piece from a trunk that still holds hay does not
    // restart the visit.
    auto hasHay = _s.hero->Resource().Select([](int r) { return r > 0; }).DistinctUntilChanged();
    auto inside = _s.buildings->Active.Select([](EBuilding b) { return b == EBuilding::Sell; }).DistinctUntilChanged();
    _lifetimeDisposables.Add(
        inside.CombineLatest(hasHay, [](bool in, bool hay) { return in && hay; }).Skip(1).Subscribe([this](bool start) {
            StartStopUnload(start);
        }));

    if (_s.features->WithFarmerSystem) {
        _lifetimeDisposables.Add(Profile().CrudeAmount.Subscribe([this](int crude) {
            int perItem = _s.config->HayCountInFarmHay;
            _s.view->SetSupposedHayAmount(perItem > 0 ? crude / perItem : 0);
        }));
    }
    // The grass values are needed with or without the farmer system: a sale always pays.
    _lifetimeDisposables.Add(_s.gcLevel->OnLoadingComplete().Subscribe([this] { IslandLoaded(); }));
    // The level may have loaded before this subscription existed, in which case its event is
    // already past.
    if (_s.islandProxy->LevelGenConfig()) IslandLoaded();
}

void UnloadBuildingController::Dispose() {
    if (_disposed) return;
    _disposed = true;
    // Subscriptions go first, so the payout below cannot start or end a visit through them.
    _lifetimeDisposables.Dispose();
    // Quitting with hay in the air or coins not yet credited: pay it all now.
    for (auto& [id, type] : _inFlight) _accumulated += _rewardMultiplier * HayValue(type);
    // A jump that lands later finds no entry for its id and pays nothing, which prevents a second
    // payment.
    _inFlight.clear();
    _isUnloading = false;
    // With 2.5 accumulated and 3 waiting for a label, 5 coins are paid and 0.5 stays.
    int owed = static_cast<int>(std::floor(_accumulated)) + _billboardAccumulated;
    _accumulated -= std::floor(_accumulated);
    _billboardAccumulated = 0;
    if (owed > 0) {
        _s.gameController->AddSoftCcy(owed, true);
        _s.gameProfileManager->Save(true);
    }
    _lifetime.Dispose();
}

void UnloadBuildingController::IslandLoaded() {
    _isHayloftUnlocked = _s.features->WithFarmerSystem && !_s.gameController->IsBuildingLocked(EBuilding::Hayloft);
    _s.view->SetCounterActive(_isHayloftUnlocked);
    // The trunk keeps its hay across a travel, so a type this island lacks keeps the value of the
    // island it was cut on; the island being played sets the values of its own types.
    if (const game::LevelGenConfig* level = _s.islandProxy->LevelGenConfig())
        for (const auto& grass : level->Grass) _hayValues[grass.Color] = grass.HayValue;
}

// Replaces the multiplier instead of stacking on it: with a remote value of 2, setting 3 twice
// gives 6 both times. Pieces in the air are paid at the multiplier in force when they land.
void UnloadBuildingController::SetRewardMultiplier(float value) {
    _rewardMultiplier = _s.remoteConfig->UnloadRewardMultiplier * value;
}

void UnloadBuildingController::ResetRewardMultiplier() {
    _rewardMultiplier = _s.remoteConfig->UnloadRewardMultiplier;
}

void UnloadBuildingController::LoadCrude(int amount) {
    auto& crude = Profile().CrudeAmount;
    crude.SetValue(crude.Value() + amount);
}

// Draws the sum that triggers the next batch, rounded up: a draw of 5 at a multiplier of 1.5 gives
// 8. An empty list gives 0, which any landed piece reaches.
void UnloadBuildingController::SelectNextCoinsAmount() {
    const auto& amounts = _s.config->CoinsAmounts;
    int drawn = amounts.empty() ? 0 : Random(amounts);
    _nextCoinsAmount = static_cast<int>(std::ceil(_rewardMultiplier * static_cast<float>(drawn)));
}

void UnloadBuildingController::StartStopUnload(bool start) {
    _isUnloading = start;
    if (start) {
        _hasBeenInsideAndUnloading = true;
        engine::Log::Debug("Unload building: selling a trunk of {} hay", _s.hero->Resource().Value());
        _onHeroStartUpload.Execute();
        const glm::vec2 h = _s.config->HayConsumptionRateHeight;
        const glm::vec2 rate = _s.config->HayConsumptionRate;
        // Places the trunk between the two heights: 50 hay on a range of 0 to 100 gives t = 0.5,
        // and rates of 2 to 10 then give 6 pieces per second. Equal heights would divide by zero,
        // so they take the first rate.
        float t = h.y != h.x
                      ? std::clamp((static_cast<float>(_s.hero->Resource().Value()) - h.x) / (h.y - h.x), 0.0f, 1.0f)
                      : 0.0f;
        float perSecond = rate.x + t * (rate.y - rate.x);
        // An infinite delay keeps the sale loop's time test false, so a rate of zero sells
        // nothing.
        _hayUnloadDelay = perSecond > 0.0f ? 1.0f / perSecond : std::numeric_limits<float>::infinity();
        return;
    }
    // The combined input can report false repeatedly, for example when hay is cut outside the
    // building; only the end of a started visit goes further.
    if (!_hasBeenInsideAndUnloading) return;
    _hasBeenInsideAndUnloading = false;
    engine::Log::Debug("Unload building: visit over, {} hay left in the trunk", _s.hero->Resource().Value());
    _timeToConsume = 0.0f;
    // Leaving mid-visit: what was earned so far is credited now, not at some later visit. When
    // the trunk just ran empty inside the sale loop, the end handler right after credits it all
    // with one label.
    if (!_ticking) CreditOwed(false);
    _s.gameProfileManager->Save(false);
}

void UnloadBuildingController::Tick() {
    if (!_isUnloading) return;
    const float dt = _s.deltaTime();
    // Time left over carries into the next frame, so the rate holds at any frame length.
    _timeToConsume += dt;
    _hayAnimationDelay -= dt;
    const int maxAnimations = _s.config->MaxHayAnimationInSecond;
    _ticking = true;
    // Several pieces can go in one frame: with 0.5 s stored and a delay of 0.2 s, two are sold and
    // 0.1 s remains. The conditions are read again each turn because taking the last piece can end
    // the visit from inside the loop.
    while (_isUnloading && _timeToConsume > _hayUnloadDelay && _s.hero->Resource().Value() > 0) {
        _timeToConsume -= _hayUnloadDelay;
        // A limit of 0 (or less) means no hay flies: every piece is paid at once.
        if (maxAnimations > 0 && _hayAnimationDelay < 0.0f) {
            // The leftover time is how late this piece is, so its jump starts that far in. The
            // test above was strict, so it is positive and selects the flying branch.
            UnloadHay(_timeToConsume);
            _hayAnimationDelay = static_cast<float>(1 / maxAnimations);
        } else {
            UnloadHay(0.0f);
        }
        if (_isHayloftUnlocked) LoadCrude(1);
        if (_s.hero->Resource().Value() <= 0) EndUnloadHandler();
    }
    _ticking = false;
    // This timer runs down only during a visit, since Tick returns early otherwise.
    _billboardDelayTimer -= dt;
}

// Takes one piece from the trunk and either pays it at once (zero or less) or sends it flying by
// that many seconds. The trunk may give no object, just the type.
void UnloadBuildingController::UnloadHay(float playForwardTime) {
    EGrass type = EGrass::None;
    Hay* piece = _s.hero->UnloadHay(type);
    if (type == EGrass::None && piece) type = piece->Type;
    auto spawned = _s.gameProfile->SpawnedHays.find(type);
    // The count of spawned hay stops at zero, and types without an entry are left alone.
    if (spawned != _s.gameProfile->SpawnedHays.end() && spawned->second > 0) --spawned->second;

    if (playForwardTime <= 0.0f) {
        if (piece) {
            try {
                _s.hayPool->Despawn(*piece);
            } catch (const std::exception& e) {
                engine::Log::Warning("Unload building: a trunk piece is not from the hay pool ({})", e.what());
                // A piece the pool refuses is hidden instead, and the sale still pays.
                piece->GetGameObject().SetActive(false);
            }
        }
        CollectHay(type, false);
        return;
    }
    // The trunk had no object for this hay, so one is spawned at the unload point to make the jump
    // visible.
    if (!piece) {
        piece = &_s.hayPool->Spawn(_s.hero->HayUnloadPos(), glm::quat(1, 0, 0, 0));
        piece->Type = type;
        _s.hayPropBlocks->SetPropertyBlock(*piece, type);
    }
    piece->SetKinematic(true);
    // The id tells apart pieces of the same type, so a landing removes exactly its own entry.
    int id = _nextFlightId++;
    _inFlight.emplace_back(id, type);
    ++_tweensCount;
    _s.view->TweenHay(*piece, playForwardTime, [this, alive = _lifetime.Watch(), id](Hay& hay) {
        // Checked before any member is touched, because the controller may be gone when the jump
        // ends.
        if (!alive.IsAlive()) return;
        auto it = std::find_if(_inFlight.begin(), _inFlight.end(), [id](const auto& f) { return f.first == id; });
        if (it == _inFlight.end()) return;
        EGrass landedType = it->second;
        _inFlight.erase(it);
        UnloadAnimationCompleteHandler(hay, landedType);
    });
}

// Returns the landed piece to the pool, then pays it by the type recorded at take-off.
void UnloadBuildingController::UnloadAnimationCompleteHandler(Hay& hay, EGrass type) {
    try {
        _s.hayPool->Despawn(hay);
    } catch (const std::exception& e) {
        engine::Log::Warning("Unload building: a landed piece is not from the hay pool ({})", e.what());
    }
    CollectHay(type, true);
    --_tweensCount;
    // The last jump of a visit that has ended: nothing later would pay it out.
    if (!_isUnloading && _tweensCount == 0) {
        CreditOwed(false);
        _s.gameProfileManager->Save(false);
    }
}

// A type no loaded island has set pays 0.
float UnloadBuildingController::HayValue(EGrass type) const {
    auto it = _hayValues.find(type);
    return it != _hayValues.end() ? it->second : 0.0f;
}

// Adds one piece's pay. Pieces paid without a jump pass false and wait for a later landing or the
// end of the visit: at 3 coins each and a threshold of 8, the third landing (9) triggers a batch.
void UnloadBuildingController::CollectHay(EGrass type, bool withConsume) {
    _accumulated += _rewardMultiplier * HayValue(type);
    if (withConsume && (_accumulated >= static_cast<float>(_nextCoinsAmount) || _tweensCount == 0))
        ConsumeAccumulated();
}

// Splits off whole coins, so 7.75 moves 7 and keeps 0.25. While the label delay runs they wait in
// _billboardAccumulated and join the next payment.
void UnloadBuildingController::ConsumeAccumulated() {
    float whole = std::floor(_accumulated);
    _accumulated -= whole;
    _billboardAccumulated += static_cast<int>(whole);
    if (_billboardAccumulated > 0 && _billboardDelayTimer <= 0.0f) {
        _s.gameController->AddSoftCcy(_billboardAccumulated, _isUnloading);
        if (_s.uiGetRewardEffect)
            _s.uiGetRewardEffect->TweenBillboard(_billboardAccumulated, _s.hero->MoneyBillboardsSpawnPos(),
                                                 _s.hero->MoneyBillboardsSpawnOffset());
        _billboardDelayTimer = _s.config->ShowBillboardDelay;
        _billboardAccumulated = 0;
    }
    _s.view->PlayConsumeFx();
    // A new threshold is drawn even when the coins were held back by the delay.
    SelectNextCoinsAmount();
}

// Unlike ConsumeAccumulated, this ignores the label delay and draws no new threshold. With less
// than one whole coin it credits nothing and the fraction stays.
void UnloadBuildingController::CreditOwed(bool save) {
    float whole = std::floor(_accumulated);
    _accumulated -= whole;
    _billboardAccumulated += static_cast<int>(whole);
    if (_billboardAccumulated <= 0) return;
    _s.gameController->AddSoftCcy(_billboardAccumulated, !save);
    if (_s.uiGetRewardEffect)
        _s.uiGetRewardEffect->TweenBillboard(_billboardAccumulated, _s.hero->MoneyBillboardsSpawnPos(),
                                             _s.hero->MoneyBillboardsSpawnOffset());
    _billboardAccumulated = 0;
}

void UnloadBuildingController::EndUnloadHandler() {
    _onUploadEnd.Execute();
    // Cleared before the call below, or a running label delay would hold back the visit's last
    // coins.
    _billboardDelayTimer = 0.0f;
    _hayAnimationDelay = 0.0f;
    ConsumeAccumulated();
}

}  // namespace game
