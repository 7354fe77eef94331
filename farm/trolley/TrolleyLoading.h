#pragma once
// The trolley station's loading rules, apart from its scene objects: hay moves from the hero's
// trunk at a rate that follows the trunk load, one piece at a time flies visibly, the rest go in
// at once once a flyer has landed; coins are credited in batches, and the trolley is sent when
// the hero leaves or when it is full and its last flyer has landed.

#include "core/config/EGrass.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/Unit.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace game {

class Hay;
class IGameController;
class IGameProfileManager;
class IHeroTrunk;

// What the loading needs of the trolley and the scene.
struct TrolleyLoadingHooks {
    int capacity = 0;
    // Sends the trolley (eraser on, start moving).
    std::function<void()> send;
    // A piece flies from the trunk onto the trolley, advanced by `forward` seconds; `landed` runs
    // when it lands (or when the flight is cut short, e.g. the station goes).
    std::function<void(Hay* piece, EGrass type, float forward, std::function<void()> landed)> fly;
    // One piece added at once (the piece returned to the pool when there is one).
    std::function<void(Hay* piece, EGrass type)> addAtOnce;
    // What one hay of `type` pays on this island (0 when unknown).
    std::function<float(EGrass type)> hayValue;
    // The "+N$" label over the hero.
    std::function<void(int amount)> showLabel;
    // A random payout threshold from the station's list.
    std::function<int()> drawCoinsAmount;
    // OnTrolleyLoaded after 0.9 s; a second call replaces the first.
    std::function<void()> scheduleLoaded;
};

struct TrolleyLoadingValues {
    glm::vec2 hayConsumptionRate{2, 20};
    glm::vec2 hayConsumptionRateHeight{10, 100};
    int maxHayAnimationInSecond = 25;
    float showBillboardDelay = 0.5f;
};

class TrolleyLoading {
public:
    TrolleyLoading(TrolleyLoadingValues values, std::shared_ptr<IHeroTrunk> hero,
                   std::shared_ptr<IGameController> wallet, std::shared_ptr<IGameProfileManager> profileManager,
                   TrolleyLoadingHooks hooks);

    void Start();
    // One frame of `dt` seconds while the hero is (or is not) in the zone.
    void Step(float dt, bool heroInside);
    // The hero entered or left the zone.
    void HeroInteract(bool inside);
    // The run ended: ready for loading again once `returned` is called.
    void Finished();
    void Returned() { _isUnloadState = false; }
    // Everything earned and not credited yet goes to the wallet now (leaving, station gone, quit).
    void CreditOwed();

    void SetActive(bool state) { _isAcitve = state; }
    bool IsActive() const { return _isAcitve; }
    bool IsUnloadState() const { return _isUnloadState; }
    int CurrentAmount() const { return _currentAmount; }
    int Flying() const { return _loadingAnimationCounter; }
    float Accumulated() const { return _accumulated; }
    void SetRewardMultiplier(float value) { _rewardMultiplier = value; }
    void SetCapacity(int capacity) { _h.capacity = capacity; }

    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const { return _onUploadEnd; }

    // The pause after a flying piece: the whole quotient of 1 by the setting (0 for 0).
    static float AnimationPause(int maxHayAnimationInSecond);
    // Hay per second at a trunk load.
    float Rate(int resource) const;

private:
    void UnloadHay(float forward);
    void Collect(EGrass type, bool payoutTest);
    void PayOut();
    void Landed();
    void Send();
    void DrawThreshold();
    void LowerSpawnedHay(EGrass type);

    TrolleyLoadingValues _v;
    std::shared_ptr<IHeroTrunk> _hero;
    std::shared_ptr<IGameController> _wallet;
    std::shared_ptr<IGameProfileManager> _profileManager;
    TrolleyLoadingHooks _h;

    bool _isAcitve = false;
    int _nextCoinsAmount = 0;
    float _accumulated = 0;
    float _timeToConsume = 0;
    float _rewardMultiplier = 1;
    int _currentAmount = 0;
    bool _isReadyToUpload = false;
    bool _isUnloadState = false;
    int _loadingAnimationCounter = 0;
    float _hayAnimationDelay = 0;
    float _billboardDelayTimer = 0;
    int _billboardAccumulated = 0;
    bool _isFistLoaded = false;
    // Pieces in the air, with whether their coins were credited early (leaving, station gone).
    struct Flight {
        int id;
        EGrass type;
        bool credited;
    };
    std::vector<Flight> _flights;
    int _nextFlightId = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    engine::rx::ReactiveCommand<engine::rx::Unit> _onUploadEnd;
};

}  // namespace game
