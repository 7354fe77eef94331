#pragma once
// The settings panel's controller: the vibration preference (first set from the haptics
// default), the haptics following the switch, interstitials held back while the panel is open,
// the privacy-settings link shown only when the consent platform offers its form, the version,
// and the four links (the support page opened with a query describing the device and purchases).

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class IPrefs;
struct DeviceInfo;
}  // namespace engine

namespace sdk {
class IConsentManager;
class IWebPresenter;
}  // namespace sdk

namespace game {

class GameProfile;
class IAdsManager;
class ITapticController;
class IUiSettings;
struct LinksConfig;
struct TapticConfig;

class UiSettingsController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    // The SDK's privacy facade; empty members call QuorlanePrivacyPolicy.
    struct Privacy {
        std::function<bool()> isConsentFormAvailable;
        std::function<void()> showUpdateConsentForm;
        std::function<void()> showPrivacyPolicy;
        std::function<void()> showTermsOfUse;
    };

    struct Collaborators {
        std::shared_ptr<IUiSettings> view;
        std::shared_ptr<ITapticController> haptics;
        std::shared_ptr<TapticConfig> tapticConfig;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<LinksConfig> links;
        std::shared_ptr<IAdsManager> ads;
        std::shared_ptr<engine::IPrefs> prefs;
        // Null: the SDK's locator is asked for one (it may have none).
        std::shared_ptr<sdk::IConsentManager> consent;
        bool resolveConsent = true;
        // Null: the SDK's web presenter.
        std::shared_ptr<sdk::IWebPresenter> web;
        Privacy privacy;
        // Empty: the running machine's.
        std::function<engine::DeviceInfo()> device;
    };

    explicit UiSettingsController(Collaborators c);

    void Initialize() override;
    void Dispose() override;

    // The support page's address: the configured base followed by the query, as is.
    std::string SupportUrl() const;

private:
    void ConsentRefresh();
    bool IsConsentFormAvailable() const;

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    int _defaultVibro = 0;
    std::optional<std::uint64_t> _consentHandler;
};

}  // namespace game
