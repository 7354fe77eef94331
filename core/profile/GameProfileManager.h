#pragma once
// Owner of the one live profile: loads it at start (or makes a new one) and has the builder
// repair it, then writes it on request. Ordinary saves are throttled to one write per 2 seconds
// of unscaled time, the pending write firing on the main loop's scaled clock (so it waits while
// an ad holds the time scale at 0); forced saves write at once. Focus changes and quit requests
// (the window close, SIGTERM, the game's own quit) force a save; disposal writes a pending one.

#include "core/profile/IGameProfileManager.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IDisposable.h"

#include <memory>

namespace engine {
class AppEvents;
namespace di {
class Resolver;
}
namespace rx {
class FrameScheduler;
}
}  // namespace engine

namespace game {

class IGameProfileBuilder;
class IGameSaver;
class ITimer;
struct ScenesConfig;

class GameProfileManager final : public IGameProfileManager, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IGameProfileManager, engine::rx::IDisposable>;

    static constexpr float SaveDelay = 2.0f;

    struct Collaborators {
        std::shared_ptr<IGameSaver> gameSaver;
        std::shared_ptr<IGameProfileBuilder> builder;
        // Runs the pending write; without one every save writes at once.
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        // Focus changes and quit requests; null: none are followed.
        std::shared_ptr<engine::AppEvents> appEvents;
    };

    explicit GameProfileManager(engine::di::Resolver& resolver);
    explicit GameProfileManager(Collaborators services);
    // A started manager over its own in-memory store with default switches, for tools and tests
    // that need a live profile without storage.
    explicit GameProfileManager(std::shared_ptr<const ScenesConfig> scenes);
    ~GameProfileManager() override;

    // Load-or-create, then the focus and quit subscriptions. The project context calls it right
    // after making the manager.
    void OnInstantiated();

    // --- IGameProfileManager
    std::shared_ptr<GameProfile> GetGameProfile() const override { return _profile; }
    void Save(bool forceInstant = false) override;
    void ResetProfile() override;

    // Ends the subscriptions and writes a pending save at once.
    void Dispose() override;

    bool IsSavePending() const { return _delayedSave; }

private:
    std::shared_ptr<GameProfile> LoadOrCreate();
    std::shared_ptr<GameProfile> CreateNew();
    void Write();
    void FlushPending();

    Collaborators _services;
    std::shared_ptr<GameProfile> _profile;
    std::shared_ptr<ITimer> _timer;  // unscaled throttle
    bool _delayedSave = false;
    bool _disposed = false;
    engine::rx::Disposable _saveTimer;
    engine::rx::Disposable _focusSubscription;
    engine::rx::Disposable _quitSubscription;
};

}  // namespace game
