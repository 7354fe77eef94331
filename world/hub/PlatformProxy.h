#pragma once
// Project-wide stand-in for the current platform scene. Each platform scene hands it its unload
// building's upload events and the navigator's screen; on every OnPlatformLoaded it subscribes
// to that scene's sources afresh (the previous scene's subscriptions end), relays the uploads
// and suspends interstitials while the offer shop, the offer popup or rate-us is open.

#include "world/hub/IPlatformProxy.h"

#include "core/config/EScreen.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IScenesManager;

class PlatformProxy final : public IPlatformProxy, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IPlatformProxy, engine::di::IInitializable, engine::rx::IDisposable>;

    // What one platform scene offers; an empty stream is simply never raised.
    struct PlatformSources {
        engine::rx::Observable<engine::rx::Unit> unloadStartUpload;  // unload building's OnHeroStartUpload
        engine::rx::Observable<engine::rx::Unit> unloadUploadEnd;    // unload building's OnUploadEnd
        engine::rx::Observable<EScreen> screen;                      // navigator's Screen
    };

    explicit PlatformProxy(engine::di::Resolver& resolver);
    explicit PlatformProxy(std::shared_ptr<IScenesManager> scenesManager);
    ~PlatformProxy() override;

    // Called by the platform scene's installer each time the scene is built.
    void SetPlatformSources(PlatformSources sources);

    void Initialize() override;
    void Dispose() override;

    // --- IPlatformProxy
    engine::rx::Observable<engine::rx::Unit> OnHeroStartUpload() const override { return _onHeroStartUpload; }
    engine::rx::Observable<engine::rx::Unit> OnHeroEndUpload() const override { return _onHeroEndUpload; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsInterstitialSuspended() const override {
        return _isInterstitialSuspended;
    }

    static bool SuspendsInterstitial(EScreen screen);

private:
    void OnPlatformLoaded();

    std::shared_ptr<IScenesManager> _scenesManager;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::rx::CompositeDisposable _platformDisposables;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onHeroStartUpload;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onHeroEndUpload;
    engine::rx::ReactiveProperty<bool> _isInterstitialSuspended{false};
    PlatformSources _sources;
};

}  // namespace game
