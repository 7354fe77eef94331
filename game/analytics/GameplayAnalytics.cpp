/*
 * Turns game moments into analytics events: it collects the fields from the profile, the purchase
 * config and the store, then sends them through the SDK. Custom events go through Send, which
 * needs the provider resolved once the SDK is up, while level and purchase events go to the SDK's
 * own common calls. Dependencies and the SDK arrive independently, so the global parameters are
 * applied from both sides and whichever comes last takes effect. Level time is gathered in
 * segments into the profile, so start, pause, finish and leave share that one running total.
 */
#include "game/analytics/GameplayAnalytics.h"

#include "core/config/IIapConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/platform/AppEvents.h"
#include "engine/text/EnumNames.h"
#include "engine/text/rounding.h"
#include "sdk/analytics/AnalyticsGlobalParameters.h"
#include "sdk/analytics/GameEventsAnalytics.h"
#include "sdk/analytics/PurchaseAnalytics.h"
#include "sdk/core/Quorlane.h"
#include "sdk/providers/appmetrica/AppMetricaAnalyticsService.h"
#include "services/IIapFacade.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace game {
namespace {

constexpr const char* ShowTriggerManual = "manual";
constexpr const char* ShowTriggerOffer = "offer_by_trigger";
constexpr const char* IapStore = "google_play";
constexpr const char* PurchaseType = "client";
constexpr const char* OfferPlacement = "offer";

// Returns a reference to the pointer, so Awake and OnDestroy can assign through it.
GameplayAnalytics*& CurrentInstance() {
    static GameplayAnalytics* instance = nullptr;
    return instance;
}

}  // namespace

// Null before the first Awake and after the registered object's OnDestroy, so callers have to
// check it.
GameplayAnalytics* GameplayAnalytics::Instance() {
    return CurrentInstance();
}

void GameplayAnalytics::Awake() {
    CurrentInstance() = this;
    _samples.reserve(FpsSampleCount);
    ResolveSdk();
}

void GameplayAnalytics::OnDestroy() {
    // Clears the pointer only if it still names this object. When a newer instance has already run
    // Awake, it stays registered.
    if (CurrentInstance() == this) CurrentInstance() = nullptr;
    *_alive = false;
    _disposables.Dispose();
}

void GameplayAnalytics::Update() {
    // Unscaled time keeps slow motion or a stopped game clock from distorting the frame rate.
    AddFrameSample(GetApplication().GetTime().UnscaledDeltaTime());
}

// TryResolve lets a service be absent, so every later use of a member of _d has to check for null
// first.
void GameplayAnalytics::Inject(engine::di::Resolver& resolver) {
    Deps d;
    d.profile = resolver.TryResolve<GameProfile>();
    d.profiles = resolver.TryResolve<IGameProfileManager>();
    d.iapConfig = resolver.TryResolve<IIapConfig>();
    d.iap = resolver.TryResolve<IIapFacade>();
    d.appEvents = resolver.TryResolve<engine::AppEvents>();
    Setup(std::move(d));
}

void GameplayAnalytics::Setup(Deps deps) {
    // Drops the subscriptions of an earlier call, so a second Setup does not handle each purchase
    // or pause twice. Clear is used because the same set is filled again below.
    _disposables.Clear();
    _d = std::move(deps);
    if (_d.appEvents)
        _d.appEvents->Paused().Skip(1).Subscribe([this](bool paused) { OnPause(paused); }).AddTo(_disposables);
    if (_d.iap) {
        _d.iap->OnPurchaseStarted()
            .Subscribe([this](const IapPurchaseResult& r) {
                // A bundle that TryProduct cannot map sends no click event.
                EIapProduct product = EIapProduct::None;
                if (TryProduct(r.bundle, product)) SendPurchaseClicked(product, r.placement);
            })
            .AddTo(_disposables);
        _d.iap->OnPurchaseComplete()
            .Subscribe([this](const IapPurchaseResult& r) { OnPurchaseEnd(r, true); })
            .AddTo(_disposables);
        _d.iap->OnPurchaseFailed()
            .Subscribe([this](const IapPurchaseResult& r) { OnPurchaseEnd(r, false); })
            .AddTo(_disposables);
    }
    ApplyPaidTotal();
    SubscribePlayerState();
}

// --- the SDK -----------------------------------------------------------------------------------

void GameplayAnalytics::ResolveSdk() {
    // Registers at most one callback: a repeat call returns while the first is pending, and also
    // once the provider is resolved.
    if (_provider || _waitingForSdk) return;
    _waitingForSdk = true;
    std::weak_ptr<bool> alive = _alive;
    sdk::Quorlane::InvokeAfterInitialize([this, alive] {
        if (!alive.lock()) return;
        _waitingForSdk = false;
        auto& locator = sdk::Quorlane::ServiceLocator();
        _provider = locator.Resolve<sdk::AppMetricaAnalyticsService>();
        _registry = locator.Resolve<sdk::IAnalyticsGlobalParametersRegistry>();
        // If Setup ran before the registry existed, its own attempts to set these values returned
        // early, so they are repeated here.
        ApplyPaidTotal();
        ApplyPlayerState();
    });
}

// This check covers only events sent through this method. Those sent through sdk::CommonEvents and
// sdk::PurchaseEvents do not pass it.
void GameplayAnalytics::Send(const std::string& name, sdk::EventProperties properties) {
    if (!_provider) return;  // before the SDK is up: dropped
    _provider->SendEvent(name, std::move(properties), sdk::EventProperties{}, false);
}

sdk::EventProperties GameplayAnalytics::WithFps(sdk::EventProperties properties) const {
    // A null property set is accepted and replaced by a new one, so an event with no fields of its
    // own can still carry the rate.
    if (!properties) properties = sdk::MakeProperties();
    properties->Set("fps", Fps());
    return properties;
}

int GameplayAnalytics::LevelNumber() const {
    return _d.profile ? _d.profile->LevelNumber.Value() : 0;
}

void GameplayAnalytics::SendUseUnloadBuilding(int useNumber, int percent) {
    Send(PlayerUseUnloadBuilding,
         WithFps(
             sdk::MakeProperties({{"level_number", LevelNumber()}, {"use_number", useNumber}, {"percent", percent}})));
}

void GameplayAnalytics::SendUseUpgradeBuilding(long long money, int minUpgradePrice, int useNumber) {
    Send(PlayerUseUpgradeBuilding, WithFps(sdk::MakeProperties({{"money", money},
                                                                {"min_upgrade_price", minUpgradePrice},
                                                                {"use_number", useNumber},
                                                                {"level_number", LevelNumber()}})));
}

// The upgrade type is sent as its enumerator's name, so renaming an enumerator changes the value
// that reports receive. The same holds for boosts and products.
void GameplayAnalytics::SendBuyUpgrade(int upgradeLevel, const std::string& status, EUpgrade type) {
    Send(BuyUpgrade, WithFps(sdk::MakeProperties({{"upgrade_level", upgradeLevel},
                                                  {"status", status},
                                                  {"upgrade_type", engine::EnumName(type)},
                                                  {"level_number", LevelNumber()}})));
}

void GameplayAnalytics::SendGrassMowPercent(int percent) {
    Send(GrassMowPctg, WithFps(sdk::MakeProperties({{"percent", percent}})));
}

void GameplayAnalytics::SendFirstGrassTooHard() {
    Send(FirstGrassTooHard, sdk::MakeProperties({{"level_number", LevelNumber()}}));
}

void GameplayAnalytics::SendBoostEvent(const std::string& name, EBoost boost) {
    Send(name, sdk::MakeProperties({{"boost_type", engine::EnumName(boost)}}));
}

// Joins both store texts into one field: message "declined" and reason "limit" give "message:
// declined; reason: limit".
void GameplayAnalytics::SendCustomIapFailed(EIapProduct product, const std::string& message,
                                            const std::string& reason) {
    Send(CustomIap, sdk::MakeProperties({{"result", "failed"},
                                         {"product", engine::EnumName(product)},
                                         {"description", fmt::format("message: {}; reason: {}", message, reason)}}));
}

// --- the frame rate ----------------------------------------------------------------------------

void GameplayAnalytics::AddFrameSample(float unscaledDuration) {
    // The buffer first grows to FpsSampleCount. After that each new frame overwrites the slot at
    // _nextSample, which returns to 0 past the last slot, so memory stays fixed and old frames
    // drop out.
    if (_samples.size() < FpsSampleCount) {
        _samples.push_back(unscaledDuration);
        return;
    }
    _samples[_nextSample] = unscaledDuration;
    _nextSample = (_nextSample + 1) % FpsSampleCount;
}

// Reports the worst frame in the buffer, not the average: durations of 0.016 and 0.05 seconds give
// rates of 62.5 and 20, and the result is 20.
float GameplayAnalytics::Fps() const {
    // A frame of no duration (the first one) says nothing about the rate.
    float worst = std::numeric_limits<float>::infinity();
    for (float duration : _samples)
        if (duration > 0.0f) worst = std::min(worst, 1.0f / duration);
    // Still infinite means there was no frame of positive length; 0 is returned because infinity
    // cannot be rounded to an int.
    if (worst == std::numeric_limits<float>::infinity()) return 0.0f;
    return static_cast<float>(engine::RoundToInt(worst));
}

// --- levels ------------------------------------------------------------------------------------

double GameplayAnalytics::Now() const {
    return GetApplication().GetTime().Realtime();
}

std::string GameplayAnalytics::LevelId() const {
    if (!_d.profile) return {};
    // The profile's level lookups may throw std::logic_error. The event then goes out with an
    // empty id instead of being lost.
    try {
        return fmt::format("world_{}_level_{}", _d.profile->CurrentWorld(), _d.profile->LevelInWorld());
    } catch (const std::logic_error& e) {
        engine::Log::Error("[GameplayAnalytics] no level id: {}", e.what());
        return {};
    }
}

int GameplayAnalytics::ProgressPercent() const {
    if (!_d.profile) return 0;
    try {
        auto level = _d.profile->CurrentLevel();
        if (!level || !level->Progress) return 0;
        // Progress is a fraction, so 0.426 becomes 43.
        return engine::RoundToInt(level->Progress->Value() * 100.0f);
    } catch (const std::logic_error&) {
        return 0;
    }
}

// Reading the time also changes state: the running segment is added to the profile's total and a
// new one begins at the same instant, so repeated calls count nothing twice. With 40 seconds
// stored, a segment begun at 100 and the clock at 112.5, the total becomes 52.5 and the next
// segment starts at 112.5.
int GameplayAnalytics::LevelTime() {
    if (!_d.profile || !_d.profile->Analitics) return 0;
    AnaliticsProfile& a = *_d.profile->Analitics;
    if (_isLevelTimerActive) {
        const double now = Now();
        // The subtraction is done in double and only the small difference is narrowed, which keeps
        // precision when the clock value is large.
        a.LevelTimeSeconds += static_cast<float>(now - _levelTimerSegmentStart);
        _levelTimerSegmentStart = now;
    }
    return engine::RoundToInt(a.LevelTimeSeconds);
}

void GameplayAnalytics::ResetLevelTimer() {
    _isLevelTimerActive = false;
    if (!_d.profile || !_d.profile->Analitics) return;
    // With the number back at 0, the next entry to the same level is reported as a start, not as a
    // continue.
    _d.profile->Analitics->StartedLevelNumber = 0;
    _d.profile->Analitics->LevelTimeSeconds = 0.0f;
}

void GameplayAnalytics::SendLevelStartOrContinueEvent() {
    if (!_d.profile || !_d.profile->Analitics) return;
    AnaliticsProfile& a = *_d.profile->Analitics;
    const int n = LevelNumber();
    sdk::LevelAnalyticsParams params(n, LevelId());
    // A match means this level was started and neither finished nor left, so its stored time is
    // kept and goes on growing.
    if (n == a.StartedLevelNumber) {
        params.WithProgress(ProgressPercent());
        sdk::CommonEvents::NotifyLevelContinue(params);
    } else {
        a.StartedLevelNumber = n;
        a.LevelTimeSeconds = 0.0f;
        // Saved at once, so that after a restart the same level is recognised as continued.
        if (_d.profiles) _d.profiles->Save();
        sdk::CommonEvents::NotifyLevelStart(params);
    }
    _isLevelTimerActive = true;
    _levelTimerSegmentStart = Now();
}

void GameplayAnalytics::SendLevelFinishEvent() {
    sdk::LevelAnalyticsParams params(LevelNumber(), LevelId());
    // LevelTime has to run before ResetLevelTimer, which sets the total to zero. The level number
    // is read here too, so call this before the profile moves on to the next level.
    params.WithTime(LevelTime());
    sdk::CommonEvents::NotifyLevelCompleted(params, true);
    ResetLevelTimer();
}

void GameplayAnalytics::SendLevelLeaveEvent() {
    sdk::LevelAnalyticsParams params(LevelNumber(), LevelId());
    params.WithTime(LevelTime()).WithProgress(ProgressPercent());
    sdk::CommonEvents::NotifyLevelLeave(params);
    // Leaving ends the attempt just as finishing does: the gathered time is discarded once it has
    // been sent.
    ResetLevelTimer();
}

void GameplayAnalytics::OnPause(bool paused) {
    if (paused) {
        if (!_isLevelTimerActive) return;
        // Called for its side effect: it moves the running segment into the profile so that the
        // save below includes it.
        LevelTime();
        if (_d.profiles) _d.profiles->Save(true);
    } else {
        _levelTimerSegmentStart = Now();  // time in the background is not counted
    }
}

// --- global parameters -------------------------------------------------------------------------

void GameplayAnalytics::ApplyPaidTotal() {
    // The total is kept in whole cents, so repeated additions gather no float error. It becomes a
    // currency amount only here: 1299 is sent as 12.99.
    if (!_registry || !_d.profile || !_d.profile->Analitics) return;
    _registry->Set("paid_total", static_cast<float>(_d.profile->Analitics->PaidTotalCents) / 100.0f,
                   sdk::AnalyticsServicesMask::Minimal);
}

void GameplayAnalytics::ApplyPlayerState() {
    if (!_registry || !_d.profile) return;
    const int maxLevel = _d.profile->MaxLevelReached.Value();
    // Stage is the star count of the highest level reached, and stays 0 if that level is absent or
    // its lookup throws.
    int stage = 0;
    try {
        if (auto level = _d.profile->MaxReachedLevel()) stage = level->Stars.Value();
    } catch (const std::logic_error&) {
        stage = 0;
    }
    _registry->Set("player_level", maxLevel, sdk::AnalyticsServicesMask::Minimal);
    _registry->Set("player_stage", stage, sdk::AnalyticsServicesMask::Minimal);
}

void GameplayAnalytics::SubscribePlayerState() {
    if (!_d.profile) return;
    // Every level is watched because the highest one changes over time. The list is walked once,
    // so a level added to it later is not observed until Setup runs again.
    for (const auto& level : _d.profile->Levels)
        if (level) level->Stars.Subscribe([this](int) { ApplyPlayerState(); }).AddTo(_disposables);
    _d.profile->MaxLevelReached.Subscribe([this](int) { ApplyPlayerState(); }).AddTo(_disposables);
}

// --- purchases ---------------------------------------------------------------------------------

bool GameplayAnalytics::TryProduct(const std::string& bundle, EIapProduct& product) const {
    // On failure the product is left untouched and false is returned; callers then skip their
    // event. An unknown bundle makes BundleToId throw, which is logged here and goes no further.
    if (!_d.iapConfig) return false;
    try {
        product = _d.iapConfig->BundleToId(bundle);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("[GameplayAnalytics] {}", e.what());
        return false;
    }
}

namespace {

// The flag tells a configured price of 0 from no configured price at all; a store price of -1
// means none was obtained.
struct StoreFields {
    std::string bundle;
    std::string currencyCode;
    float price = -1.0f;
    bool hasBasePrice = false;
    float basePrice = 0.0f;
};

// Config and store are independent sources, and either may be null. Whatever a missing one would
// have filled keeps its default.
StoreFields Fields(EIapProduct product, const IIapCoreConfig* config, const IIapFacade* iap) {
    StoreFields f;
    if (config) {
        IapData data;
        if (config->TryGetProductData(product, data)) {
            f.hasBasePrice = true;
            f.basePrice = data.Price;
        }
        config->TryGetBundle(product, f.bundle);
    }
    if (iap) {
        f.currencyCode = iap->GetLocalizedIcoCurrencyCode(product);
        f.price = static_cast<float>(iap->GetLocalizedPrice(product));
    }
    return f;
}

}  // namespace

void GameplayAnalytics::OfferShown(EIapProduct product) {
    StoreFields f;
    if (_d.iapConfig) {
        IapData data;
        if (_d.iapConfig->TryGetProductData(product, data)) {
            f.bundle = data.Bundle;
            f.hasBasePrice = true;
            f.basePrice = data.Price;
        }
    }
    // The store's code and price only when its catalogue has the id; none and -1 otherwise.
    if (const double price = _d.iap ? _d.iap->GetLocalizedPrice(product) : -1.0; price >= 0.0) {
        f.currencyCode = _d.iap->GetLocalizedIcoCurrencyCode(product);
        f.price = static_cast<float>(price);
    }
    // Without a configured price, -1 is sent as the base price, so it cannot be mistaken for a
    // free product.
    sdk::PurchaseAnalyticsParams params(ShowTriggerOffer, IapStore, PurchaseType, OfferPlacement, f.bundle,
                                        engine::EnumName(product), f.currencyCode, f.price,
                                        f.hasBasePrice ? f.basePrice : -1.0f);
    params.WithCategory("offer");
    sdk::PurchaseEvents::LogOfferShow(params);
    // A second, custom event besides the SDK's offer event. It carries no properties and needs the
    // provider.
    Send(OfferShownEvent);
}

void GameplayAnalytics::SendPurchaseClicked(EIapProduct product, const std::string& placement) {
    const StoreFields f = Fields(product, _d.iapConfig.get(), _d.iap.get());
    sdk::PurchaseEvents::LogPurchaseInit(sdk::PurchaseAnalyticsParams(
        ShowTriggerManual, IapStore, PurchaseType, placement, f.bundle, engine::EnumName(product), f.currencyCode,
        f.price, f.hasBasePrice ? f.basePrice : -1.0f));
}

void GameplayAnalytics::SendSucceedPurchase(EIapProduct product, const std::string& placement) {
    const StoreFields f = Fields(product, _d.iapConfig.get(), _d.iap.get());
    // Here and in the failed case a missing base price falls back to the store price, whereas the
    // click event sends -1.
    sdk::PurchaseEvents::LogPurchaseSuccess(sdk::PurchaseAnalyticsParams(
        ShowTriggerManual, IapStore, PurchaseType, placement, f.bundle, engine::EnumName(product), f.currencyCode,
        f.price, f.hasBasePrice ? f.basePrice : f.price));
    // Only a configured price adds to the paid total. The store price is in the currency named by
    // currencyCode, and adding it would mix currencies.
    if (!f.hasBasePrice || !_d.profile || !_d.profile->Analitics) return;
    // Rounding matters: 4.99 as a float times 100 can land just below 499, and plain truncation
    // would lose a cent.
    _d.profile->Analitics->PaidTotalCents += engine::RoundToInt(f.basePrice * 100.0f);
    if (_d.profiles) _d.profiles->Save(true);
    // Runs after the success event is logged, so the registry still holds the previous total at
    // that moment.
    ApplyPaidTotal();
}

void GameplayAnalytics::SendFailedPurchase(EIapProduct product, const std::string& placement,
                                           const std::string& error) {
    const StoreFields f = Fields(product, _d.iapConfig.get(), _d.iap.get());
    sdk::PurchaseAnalyticsParams params(ShowTriggerManual, IapStore, PurchaseType, placement, f.bundle,
                                        engine::EnumName(product), f.currencyCode, f.price,
                                        f.hasBasePrice ? f.basePrice : f.price);
    params.WithError(error);
    sdk::PurchaseEvents::LogPurchaseError(params);
}

void GameplayAnalytics::OnPurchaseEnd(const IapPurchaseResult& result, bool success) {
    EIapProduct product = EIapProduct::None;
    // An unmapped bundle ends here: no success or failure event is sent, and the paid total does
    // not change.
    if (!TryProduct(result.bundle, product)) return;
    if (success) {
        SendSucceedPurchase(product, result.placement);
        return;
    }
    // A failure always logs the SDK's purchase error; one that carries a reason also sends the
    // custom event, so a single failure can produce two.
    SendFailedPurchase(product, result.placement, result.error);
    // The store described the failure: its message and its reason.
    if (!result.reason.empty()) SendCustomIapFailed(product, result.error, result.reason);
}

}  // namespace game
