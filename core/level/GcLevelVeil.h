#pragma once
// The level flow of the main scene: travel runs under the loading veil, and the loading-complete
// gate opens one frame after the island has loaded, the remote configuration has left its
// initial state and the SDK is initialized (tested when the pair arrives, not awaited). Opening
// it picks the price table (once per run), lifts the veil and raises OnLoadingComplete.

#include "core/level/GcLevel.h"
#include "engine/di/IInitializable.h"
#include "engine/rx/IDisposable.h"

#include <functional>
#include <memory>

namespace engine::rx {
class FrameScheduler;
}

namespace game {

class IIapFacade;
class IRemoteConfigLoader;
class IVeil;

class GcLevelVeil final : public GcLevel, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IGcLevel, engine::di::IInitializable, engine::rx::IDisposable>;

    struct VeilCollaborators {
        std::shared_ptr<IVeil> veil;
        std::shared_ptr<IIapFacade> iap;
        std::shared_ptr<IRemoteConfigLoader> remoteConfigLoader;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
        // Whether the SDK is initialized; default: Quorlane::IsInitialized.
        std::function<bool()> isSdkInitialized;
    };

    explicit GcLevelVeil(engine::di::Resolver& resolver);
    GcLevelVeil(Collaborators services, VeilCollaborators veilCollaborators);

    // Sets up the loading-complete gate.
    void Initialize() override;
    void Dispose() override;

    void GoToIsland(int islandNumber) override;

private:
    void OnLoadingCompleteHandler();

    VeilCollaborators _veilCollaborators;
};

}  // namespace game
