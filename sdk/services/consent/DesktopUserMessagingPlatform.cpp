#include "sdk/services/consent/DesktopUserMessagingPlatform.h"

#include "engine/platform/IPrefs.h"
#include "engine/rx/MainThreadDispatcher.h"

namespace sdk {

void ScriptedConsentPresenter::Present(const ConsentChoice&, bool, std::function<void(ConsentChoice)> onChosen) {
    if (_answer == Answer::Accept) onChosen(ConsentChoice::All());
    if (_answer == Answer::Reject) onChosen(ConsentChoice::None());
}

class DesktopUserMessagingPlatform::Form final : public IConsentForm {
public:
    explicit Form(DesktopUserMessagingPlatform& platform) : _platform(platform), _alive(platform._alive) {}
    void Show(FormCallback onDismissed) override {
        if (_alive.expired()) return;
        _platform.Present(false, std::move(onDismissed));
    }

private:
    DesktopUserMessagingPlatform& _platform;
    std::weak_ptr<bool> _alive;
};

DesktopUserMessagingPlatform::DesktopUserMessagingPlatform(engine::IPrefs& prefs,
                                                           std::shared_ptr<engine::rx::MainThreadDispatcher> dispatcher,
                                                           const DesktopConsentSettings& settings,
                                                           std::function<TcfDateTime()> clock)
    : _prefs(prefs), _dispatcher(dispatcher), _settings(settings), _clock(std::move(clock)) {}

void DesktopUserMessagingPlatform::Post(std::function<void()> action) {
    if (auto d = _dispatcher.lock()) d->Post(std::move(action));
}

bool DesktopUserMessagingPlatform::HasStoredChoice() const {
    return !_prefs.GetString(TcStringKey).empty();
}

PrivacyOptionsRequirementStatus DesktopUserMessagingPlatform::GetPrivacyOptionsRequirementStatus() const {
    switch (_status) {
        case ConsentStatus::Unknown:
            return PrivacyOptionsRequirementStatus::Unknown;
        case ConsentStatus::NotRequired:
            return PrivacyOptionsRequirementStatus::NotRequired;
        default:
            return PrivacyOptionsRequirementStatus::Required;
    }
}

void DesktopUserMessagingPlatform::Update(bool, FormCallback onComplete) {
    std::weak_ptr<bool> alive = _alive;
    Post([this, alive, onComplete = std::move(onComplete)] {
        if (alive.expired()) return;
        if (!_settings.IsConsentRequired) {
            _status = ConsentStatus::NotRequired;
            _prefs.SetInt(GdprAppliesKey, 0);
            _prefs.Save();
        } else {
            _status = HasStoredChoice() ? ConsentStatus::Obtained : ConsentStatus::Required;
        }
        if (onComplete) onComplete(std::nullopt);
    });
}

void DesktopUserMessagingPlatform::Reset() {
    _status = ConsentStatus::Unknown;
    _prefs.DeleteKey(TcStringKey);
    _prefs.DeleteKey(AdditionalConsentKey);
    _prefs.DeleteKey(GdprAppliesKey);
    _prefs.Save();
}

bool DesktopUserMessagingPlatform::IsConsentFormAvailable() const {
    return _presenter != nullptr && _status != ConsentStatus::NotRequired;
}

void DesktopUserMessagingPlatform::LoadConsentForm(
    std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded) {
    std::weak_ptr<bool> alive = _alive;
    Post([this, alive, onLoaded = std::move(onLoaded)] {
        if (alive.expired() || !onLoaded) return;
        if (!_presenter) {
            onLoaded(nullptr, FormError{1, "No consent form can be shown"});
            return;
        }
        onLoaded(std::make_shared<Form>(*this), std::nullopt);
    });
}

void DesktopUserMessagingPlatform::ShowPrivacyOptionsForm(FormCallback onDismissed) {
    Present(true, std::move(onDismissed));
}

void DesktopUserMessagingPlatform::Present(bool privacyOptions, FormCallback onDismissed) {
    if (!_presenter) {
        Post([onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(FormError{1, "No consent form can be shown"});
        });
        return;
    }
    const ConsentChoice shown = DecodeChoice(_prefs.GetString(TcStringKey)).value_or(ConsentChoice::None());
    std::weak_ptr<bool> alive = _alive;
    _presenter->Present(
        shown, privacyOptions, [this, alive, onDismissed = std::move(onDismissed)](ConsentChoice choice) {
            if (alive.expired()) return;
            TcStringFields fields{_settings.CmpId, _settings.CmpVersion, _settings.VendorListVersion, _clock()};
            _prefs.SetString(TcStringKey, EncodeTcString(choice, fields));
            _prefs.SetString(AdditionalConsentKey, "");
            _prefs.SetInt(GdprAppliesKey, 1);
            _prefs.Save();
            _status = ConsentStatus::Obtained;
            Post([onDismissed] {
                if (onDismissed) onDismissed(std::nullopt);
            });
        });
}

}  // namespace sdk
