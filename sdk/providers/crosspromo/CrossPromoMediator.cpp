/*
 * Presents the local creatives to the advertising module as a mediator with a single banner
 * source. The installer binds one mediator, whose Initialize loads the texts and the usable
 * promotions and builds the queue, so Queue() is null before that call. The view is made later, on
 * the first call of View(), from the injected factory or from the SDK object's scene. Services
 * come through Locator(), and the settings decide whether the module is installed and whether the
 * banner is offered.
 */
#include "sdk/providers/crosspromo/CrossPromoMediator.h"

#include "sdk/providers/crosspromo/CrossPromoBannerSource.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/localization/ILocalizationManager.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/CrossPromoSettings.h"
#include "sdk/core/settings/SettingsAssets.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sdk {

namespace {

// Empty text counts as blank too, because all_of holds for an empty range. The lambda takes
// unsigned char since isspace is undefined for negative values.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// The banner source receives this mediator while it is still being built: _queue, _content and
// _view are declared after _banner, so the source's constructor must not use them.
CrossPromoMediator::CrossPromoMediator(IServiceLocator* locator)
    : _locator(locator),
      _banner(std::make_shared<CrossPromoBannerSource>(*this)),
      _content(std::make_unique<CrossPromoContentProviders>()) {}

CrossPromoMediator::~CrossPromoMediator() = default;

IServiceLocator& CrossPromoMediator::Locator() const {
    // The fallback is looked up at each call and not stored.
    return _locator ? *_locator : Quorlane::ServiceLocator();
}

std::vector<std::shared_ptr<AdvertisingSourceBase>> CrossPromoMediator::SupportedAdsModules() const {
    if (!CrossPromoSettings::Instance().IsAdTypeEnabled(AdType::Banner)) return {};
    return {_banner};
}

void CrossPromoMediator::ValidateIntegration() {
    Quorlane::Logger().LogInfo("[CrossPromo] Local creatives only: nothing to validate");
}

// Only the Android id has to be filled in; a blank IOSAppId does not rule a promotion out. The own
// id is compared with both ids, and an empty own id turns that comparison off.
bool CrossPromoMediator::IsPromotionUsable(const PromotionModel& promotion, std::string_view ownAppId) {
    if (IsBlank(promotion.AndroidAppId)) return false;
    if (!ownAppId.empty() && (promotion.AndroidAppId == ownAppId || promotion.IOSAppId == ownAppId)) return false;
    return true;
}

std::optional<std::string> CrossPromoMediator::ReadResourceText(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path file =
        std::filesystem::path(SettingsAssets::Root()) / "resources" / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives nothing; an empty file gives an empty string, which
    // the caller then has to parse.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<PromotionModel> CrossPromoMediator::LoadPromotions() const {
    const auto& settings = CrossPromoSettings::Instance();
    // The settings may name another resource, given without folder or ".json", as ReadResourceText
    // adds both.
    const std::string resource =
        settings.LocalCreativesData.empty() ? std::string(LocalDataResource) : settings.LocalCreativesData;
    const std::optional<std::string> text = ReadResourceText(resource);
    // Unreadable text and text that does not parse end the same way, in an error and an empty
    // list. The order of the data is kept for the promotions that pass.
    const auto model = text ? AdSourcesConfigurationModel::Parse(*text, "local") : std::nullopt;
    if (!model) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to get cross-promo promotion data.");
        return {};
    }
    std::vector<PromotionModel> usable;
    for (const auto& promotion : model->CrossPromoBanner)
        if (IsPromotionUsable(promotion, settings.ApplicationIdentifier)) usable.push_back(promotion);
    return usable;
}

void CrossPromoMediator::Initialize(bool isTrackingEnabled) {
    AbstractInitializable::Initialize(isTrackingEnabled);
    auto& locator = Locator();
    // Without a localization manager the texts are not read and no warning is logged.
    if (auto localization = locator.Resolve<ILocalizationManager>()) {
        if (auto texts = ReadResourceText(TextsResource))
            localization->AddTranslationsFromJson(*texts);
        else
            Quorlane::Logger().LogWarning("[CrossPromo] No texts resource " + std::string(TextsResource));
    }
    // The queue's check holds the service weakly, so the queue does not keep it alive. A service
    // that is absent or already gone counts as reachable, so creatives are not held back for lack
    // of an answer.
    std::weak_ptr<IInternetReachabilityService> reachability = locator.Resolve<IInternetReachabilityService>();
    _queue = std::make_unique<AdsWaterfall>(Quorlane::Prefs(), LoadPromotions(), [reachability] {
        auto service = reachability.lock();
        return !service || service->InternetReachability() != engine::ENetworkReachability::NotReachable;
    });
    Quorlane::Logger().LogInfo("[CrossPromo] Initialized with " + std::to_string(_queue->Queue().size()) +
                               " creatives");
    // Reported last, so that whoever reacts to it finds the queue in place. An empty queue is
    // still a success.
    InvokeOnServiceInitialized(InitializationStatus::Success);
}

ICrossPromoBannerView* CrossPromoMediator::View() {
    // The flag records the attempt, not the result: a null view is remembered and not tried again,
    // and a factory set after the first call has no effect.
    if (!_viewMade) {
        _viewMade = true;
        _view = _viewFactory ? _viewFactory() : MakeDefaultView();
    }
    return _view.get();
}

std::unique_ptr<ICrossPromoBannerView> CrossPromoMediator::MakeDefaultView() {
    engine::GameObject* sdkObject = Quorlane::SdkObject();
    if (!sdkObject) {
        Quorlane::Logger().LogError("Missing EventSystem on Scene");
        return nullptr;
    }
    // The view gets a plain pointer and this local share ends on return, so the runner has to be
    // kept alive elsewhere while the view uses it.
    auto runner = Locator().Resolve<IRoutineRunner>();
    // Held weakly because the view keeps the translate function; once the manager is gone, every
    // key translates to an empty string.
    std::weak_ptr<ILocalizationManager> localization = Locator().Resolve<ILocalizationManager>();
    return CrossPromoBannerView::Create(sdkObject->GetScene(), CrossPromoSettings::Instance(), runner.get(),
                                        [localization](std::string_view key) {
                                            auto manager = localization.lock();
                                            return manager ? manager->Translate(key) : std::string();
                                        });
}

// --- Module

void CrossPromoConfiguration::Configure() {
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<CrossPromoModuleInstaller>());
}

bool CrossPromoModuleInstaller::IsModuleNeedToBeInstalled() const {
    return CrossPromoSettings::Instance().SupportedAdModules != 0;
}

void CrossPromoModuleInstaller::InstallModule() {
    auto& locator = ServiceLocator();
    // Both bindings share this one instance, so the concrete type and the mediator list lead to
    // the same queue and view.
    auto mediator = std::make_shared<CrossPromoMediator>(&locator);
    locator.Bind<CrossPromoMediator>().FromInstance(mediator);
    locator.Bind<IAdvertisingMediator>().AddInstance(mediator);
}

engine::Routine CrossPromoModuleInstaller::Initialize() {
    // There is nothing to wait for here, but co_return is needed to make this a coroutine.
    co_return;
}

}  // namespace sdk
