#pragma once
// The developer HUD's logic (platform scene). Nothing happens unless the feature switch
// WithDevHud is on and this is a development build; then ten quick presses of the hidden button
// (three of the enable-interface button while the interface is hidden) show the panel, which
// stops the game's time while it is up.

#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/devtools/IDevHudController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Application;
namespace di {
class Resolver;
}
}  // namespace engine
namespace sdk {
class IAnrChecker;
class ILogger;
}  // namespace sdk

namespace game {

class IDevHudView;
class IDevHudActivatorView;
class IGcLevel;
class IGameController;
class IGameProfileManager;
class IIslandProxy;
class IHeroTrunk;
class IAdsManager;
class ITutorialHintsController;
class IHudView;
class IUiNavigator;
class GameProfile;
struct RemoteConfig;
struct FeatureFlagsConfig;
struct HeroConfig;
struct TapticConfig;
class DevMenuView;

class DevHudController final : public IDevHudController,
                               public engine::di::IInitializable,
                               public engine::di::ITickable,
                               public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IDevHudController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    static constexpr float ClickDelay = 1.0f;
    static constexpr int ClickCountToShow = 10;
    static constexpr int ClickCountToShowFromHidenUi = 3;
    static constexpr int SoftCcyAddon = 100000;
    static constexpr int HardCcyAddon = 10000;
    static constexpr float ProgressAddon = 0.05f;
    static constexpr const char* TestCrashMessage = "(ignore) this is a test crash";

    // Each may be missing (a test scene): what needs it then does nothing.
    struct Collaborators {
        std::shared_ptr<IDevHudView> view;
        std::shared_ptr<IDevHudActivatorView> activator;
        DevMenuView* menu = nullptr;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGameController> controller;
        std::shared_ptr<IGameProfileManager> profiles;
        std::shared_ptr<IIslandProxy> island;
        std::shared_ptr<IHeroTrunk> hero;
        // Active and total pieces of the hay pool; none: no hay-pool text.
        std::function<std::optional<std::pair<std::size_t, std::size_t>>()> hayPool;
        std::shared_ptr<IAdsManager> ads;
        std::shared_ptr<ITutorialHintsController> hints;
        std::shared_ptr<IHudView> hud;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<FeatureFlagsConfig> flags;
        std::shared_ptr<HeroConfig> heroConfig;
        std::shared_ptr<TapticConfig> tapticConfig;
        engine::Application* app = nullptr;
        // The SDK's logger and its watchdog; none: the SDK's own.
        sdk::ILogger* logger = nullptr;
        std::function<std::shared_ptr<sdk::IAnrChecker>()> anrChecker;
    };

    explicit DevHudController(engine::di::Resolver& resolver);
    explicit DevHudController(Collaborators collaborators) : _c(std::move(collaborators)) {}

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _subscriptions.Dispose(); }

    void SetActive(bool state) override;
    bool IsActive() const { return _isActive; }
    bool IsStarted() const { return _started; }
    int ClickCounter() const { return _clickCounter; }
    std::optional<double> GameplayStart() const { return _tGameplayStart; }

    // "12,345": the number with thousands separators and no decimals.
    static std::string Thousands(double value);

private:
    void Press(int countToShow);
    void HideUi(bool hide);
    sdk::ILogger& Logger() const;

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    bool _started = false;
    bool _isActive = false;
    int _clickCounter = 0;
    float _clickTimer = 0.0f;
    std::optional<double> _tGameplayStart;
};

}  // namespace game
