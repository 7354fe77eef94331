/*
 * Travel and its completion are two halves of one cycle here. GoToIsland clears the loaded flag
 * and passes Travel to the veil; the island's load then comes back through the stream built in
 * Initialize, which ends in OnLoadingCompleteHandler. That stream is the handler's one caller, so
 * without Initialize no travel completes.
 */
#include "core/level/GcLevelVeil.h"

#include "core/level/IVeil.h"
#include "core/startup/IScenesManager.h"
#include "engine/di/Resolver.h"
#include "engine/rx/FrameScheduler.h"
#include "sdk/core/Quorlane.h"
#include "services/IIapFacade.h"
#include "services/IRemoteConfigLoader.h"

#include <stdexcept>

namespace game {

GcLevelVeil::GcLevelVeil(engine::di::Resolver& resolver)
    : GcLevelVeil(ResolveCollaborators(resolver),
                  VeilCollaborators{resolver.Resolve<IVeil>(), resolver.Resolve<IIapFacade>(),
                               resolver.Resolve<IRemoteConfigLoader>(), resolver.Resolve<engine::rx::FrameScheduler>(),
                               nullptr}) {}

GcLevelVeil::GcLevelVeil(Collaborators services, VeilCollaborators veilCollaborators)
    : GcLevel(std::move(services)), _veilCollaborators(std::move(veilCollaborators)) {
    if (!_veilCollaborators.veil || !_veilCollaborators.iap || !_veilCollaborators.remoteConfigLoader || !_veilCollaborators.scheduler)
        throw std::invalid_argument("GcLevelVeil needs the veil, the catalogue, the remote loader and a scheduler");
    // An empty check, as the resolver constructor passes, falls back to the SDK's own state.
    if (!_veilCollaborators.isSdkInitialized) _veilCollaborators.isSdkInitialized = [] { return sdk::Quorlane::IsInitialized(); };
}

void GcLevelVeil::Initialize() {
    using engine::rx::Unit;
    // Any state other than None counts. CombineLatest keeps the last value, so a later travel
    // needs just a new island load to emit a pair.
    auto remoteReady = _veilCollaborators.remoteConfigLoader->State().Select(
        [](ERemoteConfigState s) { return s != ERemoteConfigState::None; });
    auto islandLoaded = _services.scenes->OnIslandLoaded().Select([](const Unit&) { return true; });
    auto isSdkInitialized = _veilCollaborators.isSdkInitialized;
    remoteReady
        .CombineLatest(islandLoaded, [](bool a, bool b) { return a && b; })
        // A pair while the SDK is not ready is dropped; the next island load tries again.
        .Where([isSdkInitialized](bool both) { return both && isSdkInitialized(); })
        .Subscribe([this] {
            // Held in _subscriptions too, so Dispose also cancels a frame wait already running.
            _veilCollaborators.scheduler->DelayFrame(1)
                .Subscribe([this] { OnLoadingCompleteHandler(); })
                .AddTo(_subscriptions);
        })
        .AddTo(_subscriptions);
}

void GcLevelVeil::OnLoadingCompleteHandler() {
    _veilCollaborators.iap->SelectPricesAB();
    _veilCollaborators.veil->DoUnveil();
    // Set before the event, so its listeners already read IsLevelLoaded as true.
    SetLevelLoaded(true);
    RaiseLoadingComplete();
}

void GcLevelVeil::GoToIsland(int islandNumber) {
    // Checked before anything changes: a refused travel leaves the flag and the veil alone.
    if (!CanTravel(islandNumber)) return;
    SetLevelLoaded(false);
    _veilCollaborators.veil->DoVeil([this, islandNumber] { Travel(islandNumber); });
}

void GcLevelVeil::Dispose() {
    _subscriptions.Dispose();
}

}  // namespace game
