/*
 * Connects the trolley, the hero's trunk and the unload building around a TrolleyLoading object,
 * which is driven once per frame and acts through the hooks given to it here. Hay goes from a hook
 * into a jump tween, and on landing into the trolley and back to the loader through a callback.
 * When the trolley reports the end of its run, its load is passed on, the trolley is sent back and
 * the loader is told once it has returned. Injection normally comes before Start, which otherwise
 * builds the loader with no services.
 */
#include "farm/trolley/TrolleyBuilding.h"

#include "core/config/EBuilding.h"
#include "core/config/LevelGenConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/IGameProfileManager.h"
#include "farm/buildings/Zone.h"
#include "farm/money/IUiGetRewardEffect.h"
#include "farm/trolley/ITrolleyFacade.h"
#include "farm/trolley/TrolleyEraser.h"
#include "farm/trolley/TrolleyZoneMath.h"
#include "farm/unload/IUnloadBuildingFacade.h"
#include "hero/facade/IHeroTrunk.h"
#include "world/hay/IHayPropBlocks.h"
#include "world/hub/IIslandProxy.h"
#include "world/hub/IslandProxy.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/DiError.h"
#include "engine/di/Resolver.h"
#include "engine/di/TryFound.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AppEvents.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace game {

using engine::di::TryFound;

void TrolleyBuilding::Inject(engine::di::Resolver& r) {
    Services s;
    s.islandProxy = r.TryResolve<IIslandProxy>();
    s.hero = TryFound<IHeroTrunk>(r);
    s.hayPropBlocks = r.TryResolve<IHayPropBlocks>();
    s.gameController = r.TryResolve<IGameController>();
    s.trolleyFacade = TryFound<ITrolleyFacade>(r);
    s.unloadBuildingFacade = TryFound<IUnloadBuildingFacade>(r);
    s.profileManager = r.TryResolve<IGameProfileManager>();
    s.rewardEffect = TryFound<IUiGetRewardEffect>(r);
    if (auto pool = r.TryResolve<Hay::Pool>()) {
        // The pool is held weakly, so these functions do not keep it alive: once it is gone,
        // spawning gives null and releasing does nothing.
        std::weak_ptr<Hay::Pool> weak = pool;
        s.spawnHay = [weak](glm::vec3 at) -> Hay* {
            auto p = weak.lock();
            return p ? &p->Spawn(at, glm::quat(1, 0, 0, 0)) : nullptr;
        };
        s.releaseHay = [weak](Hay& hay) {
            if (auto p = weak.lock()) p->Despawn(hay);
        };
    }
    engine::Application* app = engine::Application::Current();
    s.deltaTime = [app] { return app ? app->GetTime().DeltaTime() : 0.0f; };
    // The local services are moved away here, so the code below has to read `_s`.
    Construct(std::move(s));
    // Quitting pays what the trolley owes.
    if (auto events = TryFound<engine::AppEvents>(r))
        _disposables.Add(events->OnQuitRequested().Subscribe([this](engine::EQuitReason) {
            if (_loading) _loading->CreditOwed();
        }));
    // The hub hands the current island's station to the platform's services.
    if (auto* proxy = dynamic_cast<IslandProxy*>(_s.islandProxy.get()))
        proxy->SetTrolleyBuilding(this, engine::Ref<engine::RefTarget>(this));
}

void TrolleyBuilding::Construct(Services services) {
    _s = std::move(services);
    TrolleyLoadingHooks h;
    // Only a starting value; Update sets the capacity from the trolley every frame.
    h.capacity = 0;
    h.send = [this] {
        if (_s.trolleyFacade) {
            _s.trolleyFacade->SetEraserAcrive(true);
            _s.trolleyFacade->StartMove();
        }
    };
    h.fly = [this](Hay* piece, EGrass type, float forward, std::function<void()> landed) {
        Fly(piece, type, forward, std::move(landed));
    };
    // Hay without a flight: a real piece is hidden and returned to the pool, and the trolley
    // receives only its type.
    h.addAtOnce = [this](Hay* piece, EGrass type) {
        if (piece) {
            piece->GetGameObject().SetActive(false);
            if (_s.releaseHay) _s.releaseHay(*piece);
        }
        if (_s.trolleyFacade) _s.trolleyFacade->AddHay(type);
    };
    // A missing level or a type absent from its grass list is worth 0.
    h.hayValue = [this](EGrass type) {
        const LevelGenConfig* level = _s.islandProxy ? _s.islandProxy->LevelGenConfig() : nullptr;
        if (level == nullptr) return 0.0f;
        for (const auto& g : level->Grass)
            if (g.Color == type) return g.HayValue;
        return 0.0f;
    };
    h.showLabel = [this](int amount) {
        if (_s.rewardEffect && _s.hero)
            _s.rewardEffect->TweenBillboard(amount, _s.hero->MoneyBillboardsSpawnPos(), _v.maxRandomBillboardOffset);
    };
    h.drawCoinsAmount = [this] {
        if (_v.coinsAmounts.empty()) return 0;
        return _v.coinsAmounts[static_cast<size_t>(
            engine::Random::Shared().Range(0, static_cast<int>(_v.coinsAmounts.size())))];
    };
    h.scheduleLoaded = [this] { ScheduleLoaded(); };
    _loading = std::make_unique<TrolleyLoading>(_v.loading, _s.hero, _s.gameController, _s.profileManager, h);
}

engine::rx::Observable<engine::rx::Unit> TrolleyBuilding::OnUploadEnd() const {
    return _loading ? _loading->OnUploadEnd() : engine::rx::Observable<engine::rx::Unit>(_noUploadEnd);
}

// After the fallback Construct `_loading` is never null, which Finish relies on when it uses it
// unchecked.
void TrolleyBuilding::Start() {
    if (!_loading) Construct(Services{});
    _isInitialized = true;
    _loading->Start();
    if (_s.trolleyFacade) {
        _s.trolleyFacade->SetEraserAcrive(false);
        _disposables.Add(_s.trolleyFacade->OnFinish().Subscribe([this](int n) { Finish(n); }));
    }
    if (_p.zone) {
        // The zone reports its current state at once: only changes are visits.
        _disposables.Add(_p.zone->IsHeroInsideProperty().Subscribe([this](bool inside) {
            // `_heroInside` starts false, so a first report of false is dropped, while a hero
            // already standing in the zone counts as entering.
            if (inside == _heroInside) return;
            _heroInside = inside;
            HeroInteract(inside);
        }));
    }
    if (_p.platformTrack) _p.platformTrack->SetActive(_loading->IsActive());
}

void TrolleyBuilding::Update() {
    if (!_loading) return;
    // Read again every frame, so a changed capacity reaches the loader before its next step.
    _loading->SetCapacity(_s.trolleyFacade ? _s.trolleyFacade->GetTrolleyCapacity() : 0);
    _loading->Step(_s.deltaTime ? _s.deltaTime() : 0.0f, _p.zone && _p.zone->IsHeroInside());
}

void TrolleyBuilding::SetActive(bool state) {
    if (_loading) _loading->SetActive(state);
}

void TrolleyBuilding::SetRewardMultiplier(float value) {
    if (_loading) _loading->SetRewardMultiplier(value);
}

// Clears the grass, shows the platform track and changes the trolley's look before subscribers
// hear of the purchase. The loader is not touched here; SetActive switches it separately.
void TrolleyBuilding::BoughtHandler(bool isFree) {
    if (_p.eraser) _p.eraser->Erase(_s.islandProxy ? _s.islandProxy->GrassMap() : nullptr);
    if (_p.platformTrack) _p.platformTrack->SetActive(true);
    if (_s.trolleyFacade) _s.trolleyFacade->SetUnlocked();
    _onBought.Execute(isFree);
}

bool TrolleyBuilding::IsPointInsideZone(glm::vec2 p, float extendedDistanse) const {
    if (_p.zoneCollider == nullptr) return false;
    const TrolleyZoneMath box(*_p.zoneCollider);
    const float sq = box.SquaredDistance(p, box.Height());
    // Compares squares to avoid a root: with an extension of 2, a point 1.5 away passes (2.25 < 4)
    // and one exactly 2 away does not. Without an extension the distance must be exactly 0.
    return extendedDistanse != 0 ? sq < extendedDistanse * extendedDistanse : sq == 0;
}

void TrolleyBuilding::HeroInteract(bool inside) {
    // The loader handles the visit first, so subscribers see its updated state.
    if (_loading) _loading->HeroInteract(inside);
    _onHeroInteract.Execute(inside);
}

// A null `piece` means the hay has no body yet, so one is spawned at the hero's unload point and
// given the look of `type`. `forward` is how far the jump is advanced at once.
void TrolleyBuilding::Fly(Hay* piece, EGrass type, float forward, std::function<void()> landed) {
    if (piece == nullptr && _s.spawnHay && _s.hero) {
        piece = _s.spawnHay(_s.hero->HayUnloadPos());
        if (piece) {
            piece->Type = type;
            if (_s.hayPropBlocks) _s.hayPropBlocks->SetPropertyBlock(*piece, type);
        }
    }
    // With no piece or no trolley there is no flight, but `landed` still runs, so the caller is
    // not left waiting for it.
    if (piece == nullptr || !_s.trolleyFacade) {
        if (_s.trolleyFacade) _s.trolleyFacade->AddHay(type);
        landed();
        return;
    }
    piece->SetKinematic(true);
    const glm::vec3 target = _s.trolleyFacade->HayStackTopPosition();
    // A piece starting above the target gets that difference added: with height 1.5, a start at y
    // = 3 and a target at y = 2 the power is 2.5. From below the target it stays 1.5.
    const float power = _v.jumpTweenHeight + std::max(0.0f, piece->GetTransform().Position().y - target.y);
    auto jump = engine::tween::DoJump(piece->GetTransform(), target, power, 1, _v.jumpTweenDuration);
    jump->SetEase(engine::tween::EEase::Linear);
    engine::Ref<TrolleyBuilding> self(this);
    engine::Ref<Hay> ref(piece);
    engine::tween::Tween* raw = jump.get();
    // The tween is captured as a raw pointer and used only to find its flight; a shared pointer
    // would make the tween own itself through its own callback. The station and the piece are
    // checked because either may be gone by now.
    jump->OnComplete([self, ref, raw] {
        TrolleyBuilding* station = self.Get();
        if (station == nullptr) return;
        auto it = std::find_if(station->_hayTweens.begin(), station->_hayTweens.end(),
                               [raw](const Flight& f) { return f.jump.get() == raw; });
        if (it == station->_hayTweens.end()) return;
        // The callback is moved out and the entry erased before it runs, since it may start
        // another flight and change the vector.
        auto done = std::move(it->landed);
        station->_hayTweens.erase(it);
        if (Hay* p = ref.Get(); p && station->_s.trolleyFacade) station->_s.trolleyFacade->AddHay(*p);
        if (done) done();
    });
    // Stored before Advance: if `forward` covers the whole jump, completion has to find this entry
    // or `landed` would be lost.
    _hayTweens.push_back({jump, ref, std::move(landed)});
    jump->Advance(forward);
}

void TrolleyBuilding::ScheduleLoaded() {
    // A new request replaces the pending one, so only the latest leads to the event.
    if (_loadCompleteTimer) _loadCompleteTimer->Kill();
    engine::Ref<TrolleyBuilding> self(this);
    _loadCompleteTimer = engine::tween::DelayedCall(0.9f, [self] {
        if (TrolleyBuilding* station = self.Get()) station->_onTrolleyLoaded.Execute();
    });
}

// Hay reaches the unload building only while the Hayloft is not locked. OnTrolleyReset fires as
// the return begins; the loader hears Returned only when the trolley is ready again, or at once if
// there is no trolley.
void TrolleyBuilding::Finish(int count) {
    if (_s.gameController && !_s.gameController->IsBuildingLocked(EBuilding::Hayloft) && _s.unloadBuildingFacade)
        _s.unloadBuildingFacade->LoadCrude(count);
    _loading->Finished();
    if (_s.trolleyFacade) _s.trolleyFacade->SetEraserAcrive(false);
    _onTrolleyReset.Execute();
    if (_s.trolleyFacade) {
        engine::Ref<TrolleyBuilding> self(this);
        _s.trolleyFacade->TrolleyReset([self] {
            if (TrolleyBuilding* station = self.Get(); station && station->_loading) station->_loading->Returned();
        });
    } else {
        _loading->Returned();
    }
}

void TrolleyBuilding::OnDestroy() {
    // Coins owed are credited before the station goes with its island (flyers count as landed).
    if (_loading) _loading->CreditOwed();
    // Pieces still in the air belong to the pool, so each jump is stopped and its piece hidden and
    // handed back.
    for (Flight& f : _hayTweens) {
        if (f.jump) f.jump->Kill();
        Hay* piece = f.piece.Get();
        if (piece == nullptr) {
            engine::Log::Warning("Hay instance is null in _tweenedHay");
            continue;
        }
        piece->GetGameObject().SetActive(false);
        if (_s.releaseHay)
            _s.releaseHay(*piece);
        else
            engine::Log::Error("_islandProxy.HayPool is NULL!");
    }
    _hayTweens.clear();
    if (_loadCompleteTimer) _loadCompleteTimer->Kill();
    // The subscriptions capture a bare `this`, so they must end before the station is gone.
    _disposables.Dispose();
    _isInitialized = false;
}

}  // namespace game
