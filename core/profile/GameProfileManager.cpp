/*
 * Owns the live profile and decides when it is written. OnInstantiated loads or creates it and
 * hooks the application events; after that, Save either writes at once or schedules one delayed
 * write. Both ways end in Write, which restarts the timer that spaces the delayed writes. Dispose
 * flushes what is pending.
 */
#include "core/profile/GameProfileManager.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/IGameSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "core/utils/Timer.h"
#include "engine/di/Resolver.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/FrameScheduler.h"

#include <stdexcept>

namespace game {

GameProfileManager::GameProfileManager(engine::di::Resolver& resolver)
    : GameProfileManager(Collaborators{resolver.Resolve<IGameSaver>(), resolver.Resolve<IGameProfileBuilder>(),
                                       resolver.Resolve<engine::rx::FrameScheduler>(),
                                       resolver.TryResolve<engine::AppEvents>()}) {}

GameProfileManager::GameProfileManager(Collaborators services)
    : _services(std::move(services)), _timer(std::make_shared<Timer>(true)) {
    // The scheduler and the application events may be null: without a scheduler each save writes
    // at once, and without events there is no save on focus change or quit.
    if (!_services.gameSaver || !_services.builder)
        throw std::invalid_argument("GameProfileManager needs a game saver and a profile builder");
}

// Keeps its saves in memory and calls OnInstantiated itself, so the profile exists once
// construction ends.
GameProfileManager::GameProfileManager(std::shared_ptr<const ScenesConfig> scenes)
    : GameProfileManager(Collaborators{
          std::make_shared<PrefsGameSaver>(std::make_shared<DevicePrefsSaver>(std::make_shared<engine::MemoryPrefs>())),
          std::make_shared<GameProfileBuilder>(std::move(scenes), std::make_shared<FeatureFlagsConfig>()), nullptr,
          nullptr}) {
    OnInstantiated();
}

GameProfileManager::~GameProfileManager() {
    Dispose();
}

void GameProfileManager::OnInstantiated() {
    // A second call must not replace the live profile or subscribe twice.
    if (_profile) return;
    _profile = LoadOrCreate();
    if (auto events = _services.appEvents) {
        // Every change, gained or lost; the current value is not a change.
        _focusSubscription = events->Focused().Skip(1).Subscribe([this] { Save(true); });
        // The window close, SIGTERM and the game's own quit save as a focus loss does.
        _quitSubscription = events->OnQuitRequested().Subscribe([this] {
            // A forced save leaves a pending one in place, so it is cancelled here to avoid a
            // second write.
            _saveTimer.Dispose();
            _delayedSave = false;
            Save(true);
        });
    }
}

std::shared_ptr<GameProfile> GameProfileManager::LoadOrCreate() {
    std::shared_ptr<GameProfile> loaded;
    if (_services.gameSaver->Load(loaded) && loaded) {
        return _services.builder->SetProduct(loaded)
            .AddMissing()
            .ResetCurrentIslandProgress()
            .OnAfterDeserialize()
            .GetProfile();
    }
    return CreateNew();
}

std::shared_ptr<GameProfile> GameProfileManager::CreateNew() {
    // AddMissing is needed for new profiles too: the GameProfile constructor leaves the islands
    // and maps empty.
    return _services.builder->NewProduct().AddMissing().GetProfile();
}

void GameProfileManager::Write() {
    if (!_profile) return;
    _services.gameSaver->Save(*_profile);
    _timer->Set(SaveDelay);
}

void GameProfileManager::Save(bool forceInstant) {
    if (_disposed) return;
    // A forced write leaves a pending one in place: it still runs at its time.
    if (forceInstant || !_services.scheduler) {
        Write();
        return;
    }
    // One pending write is enough, since it stores the profile as it is when the write runs.
    if (_delayedSave) return;
    _delayedSave = true;
    // If the timer has 2 left the write waits 2; once it is ready the wait is 0.
    const float wait = _timer->IsReady() ? 0.0f : _timer->Remained();
    _saveTimer = _services.scheduler->Timer(wait).Subscribe([this] {
        _delayedSave = false;
        Write();
    });
}

void GameProfileManager::ResetProfile() {
    // This is a new object: subscriptions to the old profile's fields do not carry over.
    _profile = CreateNew();
    Save(false);
}

void GameProfileManager::FlushPending() {
    if (!_delayedSave) return;
    _saveTimer.Dispose();
    _delayedSave = false;
    Write();
}

void GameProfileManager::Dispose() {
    if (_disposed) return;
    _focusSubscription.Dispose();
    _quitSubscription.Dispose();
    // The event subscriptions are gone by now, and the pending write runs at once instead of being
    // lost.
    FlushPending();
    _disposed = true;
}

}  // namespace game
