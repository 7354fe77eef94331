/*
 * Listeners subscribe once to this object's own commands and flag, which stay the same while
 * platform scenes are replaced. SetPlatformSources only stores the streams, and they take effect
 * at the next OnPlatformLoaded, so a scene has to hand them over before that event.
 */
#include "world/hub/PlatformProxy.h"

#include "core/startup/IScenesManager.h"
#include "engine/di/Resolver.h"

namespace game {

PlatformProxy::PlatformProxy(engine::di::Resolver& resolver) : PlatformProxy(resolver.Resolve<IScenesManager>()) {}

PlatformProxy::PlatformProxy(std::shared_ptr<IScenesManager> scenesManager)
    : _scenesManager(std::move(scenesManager)) {}

PlatformProxy::~PlatformProxy() {
    Dispose();
}

void PlatformProxy::SetPlatformSources(PlatformSources sources) {
    _sources = std::move(sources);
}

void PlatformProxy::Initialize() {
    _scenesManager->OnPlatformLoaded().Subscribe([this] { OnPlatformLoaded(); }).AddTo(_lifetimeDisposables);
}

void PlatformProxy::Dispose() {
    _platformDisposables.Dispose();
    _lifetimeDisposables.Dispose();
}

bool PlatformProxy::SuspendsInterstitial(EScreen screen) {
    return screen == EScreen::OfferShop || screen == EScreen::PopupOffer || screen == EScreen::RateUs;
}

void PlatformProxy::OnPlatformLoaded() {
    // One set per platform scene: a reload must not leave the previous scene's relays running.
    _platformDisposables.Clear();
    _sources.unloadStartUpload.Subscribe([this] { _onHeroStartUpload.Execute(); }).AddTo(_platformDisposables);
    _sources.unloadUploadEnd.Subscribe([this] { _onHeroEndUpload.Execute(); }).AddTo(_platformDisposables);
    // OfferShop sets the flag, and moving on to a screen outside the three clears it. A platform
    // load alone does not reset it: the last value stands until the new stream delivers a screen.
    _sources.screen.Subscribe([this](EScreen s) { _isInterstitialSuspended.SetValue(SuspendsInterstitial(s)); })
        .AddTo(_platformDisposables);
}

}  // namespace game
