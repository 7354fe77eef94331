/*
 * Keeps one process-wide state behind static calls: requests go into the record, and the Deliver
 * calls feed answers back through per-format events. A load by itself changes no readiness;
 * DeliverLoaded adds the unit to the ready set, and a show, a failure or a destroy takes it out.
 * Each Deliver call updates the state before it invokes the event, so handlers see the new values.
 * There is no locking, so callers must keep to one thread.
 */
#include "sdk/providers/applovin/desktop/MaxSdk.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <memory>
#include <set>
#include <utility>

namespace sdk {

namespace {

// Everything a reset must forget lives here, so replacing this one object clears it all together.
struct State {
    MaxSdkRecord record;
    bool initialized = false;
    bool holdInitialization = false;
    bool initializationPending = false;
    MaxSdkConfiguration configuration;
    Event<const MaxSdkConfiguration&> initializedEvent;
    // Indexed by the numeric value of MaxAdFormat, 0 to 2; a fourth format needs a larger array.
    MaxAdCallbacks callbacks[3];
    // Units with a loaded ad, per format, and the last ad each unit loaded.
    std::set<std::pair<MaxAdFormat, std::string>> ready;
    // Keyed by unit alone, not by format, and kept after a show or destroy so that later clicked,
    // hidden or reward callbacks can still carry the ad's details.
    std::map<std::string, MaxAdInfo> lastInfo;
};

// Never destroyed: sources unsubscribe from it during static destruction. A reset retires the
// old state rather than freeing it, so a source made before still unsubscribes from its own.
State* g_state = new State;
// The unique_ptrs free nothing in practice, because the vector that holds them is itself left
// alive.
std::vector<std::unique_ptr<State>>* g_retired = new std::vector<std::unique_ptr<State>>;

// Reads the pointer on each call, so code after a reset reaches the new state, while a reference
// taken earlier still points into the old one.
State& S() {
    return *g_state;
}

// Returns a copy. A unit that has not loaded yet gets an info with just its identifier and zero
// revenue; using find keeps the lookup from adding an entry.
MaxAdInfo InfoOf(const std::string& adUnitId) {
    auto it = S().lastInfo.find(adUnitId);
    if (it != S().lastInfo.end()) return it->second;
    MaxAdInfo info;
    info.AdUnitIdentifier = adUnitId;
    return info;
}

// Only notes the request: loading rewarded unit "u1" appends "Rewarded:u1", and the unit stays as
// ready or unready as it was.
void Load(MaxAdFormat format, const std::string& adUnitId) {
    S().record.Loads.push_back(fmt::format("{}:{}", engine::EnumName(format), adUnitId));
    engine::Log::Debug("[MaxSdk desktop] load {} {}", engine::EnumName(format), adUnitId);
}

// Recorded whether or not the unit was ready, and no callback is raised; displayed and hidden have
// to be delivered separately.
void Show(MaxAdFormat format, const std::string& adUnitId, const std::string& placement) {
    S().record.Shows.push_back({format, adUnitId, placement});
    // Shown once: the unit must load again.
    S().ready.erase({format, adUnitId});
    engine::Log::Debug("[MaxSdk desktop] show {} {} at '{}'", engine::EnumName(format), adUnitId, placement);
}

// Creates a default entry on first use, so placement or colour may be set before the banner is
// created; Creates then stays 0 until CreateBanner.
MaxSdkRecord::Banner& BannerOf(const std::string& adUnitId) {
    return S().record.Banners[adUnitId];
}

}  // namespace

std::string MaxAdInfo::ToString() const {
    return fmt::format(
        "[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, networkPlacement: {}, placement: {}, "
        "creativeIdentifier: {}, revenue: {}, waterfall: {}, testName: {}]",
        AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, Placement, CreativeIdentifier, Revenue,
        WaterfallInfo.Name, WaterfallInfo.TestName);
}

std::string MaxErrorInfo::ToString() const {
    return fmt::format("[ErrorInfo code: {}, message: {}]", Code, Message);
}

std::string MaxSdk::Version() {
    return "desktop-1.0";
}

// Unless held, completion happens within this call, so handlers must be subscribed beforehand to
// hear it. A repeated call overwrites the key and unit list, adds one to the count and completes
// again.
void MaxSdk::InitializeSdk(const std::string& sdkKey, const std::vector<std::string>& adUnitIds) {
    State& s = S();
    s.record.SdkKey = sdkKey;
    s.record.InitializedAdUnitIds = adUnitIds;
    ++s.record.InitializeCalls;
    // The key is a credential: only whether one was given.
    engine::Log::Debug("[MaxSdk desktop] initialize (sdk key {}, {} ad units)", sdkKey.empty() ? "empty" : "set",
                       adUnitIds.size());
    if (s.holdInitialization) {
        s.initializationPending = true;
        return;
    }
    // The default configuration reports success with an empty country code.
    CompleteInitialization();
}

bool MaxSdk::IsInitialized() {
    return S().initialized;
}

Event<const MaxSdkConfiguration&>& MaxSdk::OnSdkInitializedEvent() {
    return S().initializedEvent;
}

const MaxSdkConfiguration& MaxSdk::GetSdkConfiguration() {
    return S().configuration;
}

void MaxSdk::SetVerboseLogging(bool enabled) {
    S().record.VerboseLogging = enabled;
}

void MaxSdk::SetCreativeDebuggerEnabled(bool enabled) {
    S().record.CreativeDebugger = enabled;
}

void MaxSdk::SetExtraParameter(const std::string& key, const std::string& value) {
    S().record.ExtraParameters[key] = value;
}

// Appended rather than overwritten, so tests can check the order and number of consent changes;
// the logging and debugger flags keep just their last value.
void MaxSdk::SetHasUserConsent(bool consent) {
    S().record.HasUserConsent.push_back(consent);
}

void MaxSdk::SetDoNotSell(bool doNotSell) {
    S().record.DoNotSell.push_back(doNotSell);
}

void MaxSdk::SetUserId(const std::string& id) {
    S().record.UserIds.push_back(id);
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(MaxAdFormat::Interstitial, adUnitId);
}

bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    return S().ready.contains({MaxAdFormat::Interstitial, adUnitId});
}

void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(MaxAdFormat::Interstitial, adUnitId, placement);
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(MaxAdFormat::Rewarded, adUnitId);
}

bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return S().ready.contains({MaxAdFormat::Rewarded, adUnitId});
}

void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(MaxAdFormat::Rewarded, adUnitId, placement);
}

// Creating the same unit again moves it and counts once more, but keeps its placement, colour and
// shown flag.
void MaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
    auto& banner = BannerOf(adUnitId);
    banner.Position = position;
    ++banner.Creates;
    Load(MaxAdFormat::Banner, adUnitId);
}

void MaxSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    BannerOf(adUnitId).Placement = placement;
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, const MaxColor& color) {
    BannerOf(adUnitId).BackgroundColor = color;
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    BannerOf(adUnitId).Shown = true;
    engine::Log::Debug("[MaxSdk desktop] show banner {}", adUnitId);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    BannerOf(adUnitId).Shown = false;
}

// The entry stays in the record with its counters, so tests can compare creates with destroys
// after the banner is gone.
void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    auto& banner = BannerOf(adUnitId);
    banner.Shown = false;
    ++banner.Destroys;
    S().ready.erase({MaxAdFormat::Banner, adUnitId});
}

MaxAdCallbacks& MaxSdk::Interstitial() {
    return Callbacks(MaxAdFormat::Interstitial);
}

MaxAdCallbacks& MaxSdk::Rewarded() {
    return Callbacks(MaxAdFormat::Rewarded);
}

MaxAdCallbacks& MaxSdk::Banner() {
    return Callbacks(MaxAdFormat::Banner);
}

// The three named accessors all come through here, so a subscription made by name and a delivery
// made by format meet at the same events.
MaxAdCallbacks& MaxSdk::Callbacks(MaxAdFormat format) {
    return S().callbacks[static_cast<int>(format)];
}

const MaxSdkRecord& MaxSdk::Record() {
    return S().record;
}

// Recorded before the erase, so attempts on units with nothing loaded are listed too. The erase
// count is 1 or 0, which gives the result.
bool MaxSdk::DestroyLoadedAd(MaxAdFormat format, const std::string& adUnitId) {
    S().record.Destroyed.push_back(fmt::format("{}:{}", engine::EnumName(format), adUnitId));
    return S().ready.erase({format, adUnitId}) > 0;
}

void MaxSdk::HoldInitialization(bool hold) {
    S().holdInitialization = hold;
}

// Also works without a prior InitializeSdk, letting a test choose the configuration.
void MaxSdk::CompleteInitialization(MaxSdkConfiguration configuration) {
    State& s = S();
    s.initializationPending = false;
    s.initialized = true;
    s.configuration = std::move(configuration);
    // Invoked last, so a handler already finds IsInitialized true and the configuration in place.
    // If a handler resets the state, s stays valid because retired states are kept.
    s.initializedEvent.Invoke(s.configuration);
}

// The unit becomes ready before the event, so a handler may check readiness and show at once. That
// show removes it again, and a second readiness check gives false.
void MaxSdk::DeliverLoaded(MaxAdFormat format, const MaxAdInfo& info) {
    S().lastInfo[info.AdUnitIdentifier] = info;
    S().ready.insert({format, info.AdUnitIdentifier});
    Callbacks(format).OnAdLoadedEvent.Invoke(info.AdUnitIdentifier, info);
}

// The failed unit loses readiness, but its last ad info remains for later callbacks.
void MaxSdk::DeliverLoadFailed(MaxAdFormat format, const std::string& adUnitId, const MaxErrorInfo& error) {
    S().ready.erase({format, adUnitId});
    Callbacks(format).OnAdLoadFailedEvent.Invoke(adUnitId, error);
}

// Leaves readiness alone, since the show has already removed the unit.
void MaxSdk::DeliverDisplayed(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdDisplayedEvent.Invoke(adUnitId, InfoOf(adUnitId));
}

void MaxSdk::DeliverDisplayFailed(MaxAdFormat format, const std::string& adUnitId, const MaxErrorInfo& error) {
    S().ready.erase({format, adUnitId});
    Callbacks(format).OnAdDisplayFailedEvent.Invoke(adUnitId, error, InfoOf(adUnitId));
}

void MaxSdk::DeliverClicked(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdClickedEvent.Invoke(adUnitId, InfoOf(adUnitId));
}

void MaxSdk::DeliverHidden(MaxAdFormat format, const std::string& adUnitId) {
    Callbacks(format).OnAdHiddenEvent.Invoke(adUnitId, InfoOf(adUnitId));
}

// Passes on the given info without storing it, so later callbacks still carry the info from the
// last load.
void MaxSdk::DeliverRevenuePaid(MaxAdFormat format, const MaxAdInfo& info) {
    Callbacks(format).OnAdRevenuePaidEvent.Invoke(info.AdUnitIdentifier, info);
}

void MaxSdk::DeliverReward(const std::string& adUnitId, const MaxReward& reward) {
    Callbacks(MaxAdFormat::Rewarded).OnAdReceivedRewardEvent.Invoke(adUnitId, reward, InfoOf(adUnitId));
}

// The old state must be handed over before the pointer is replaced, or nothing would own it.
// Handlers subscribed to it hear no later deliveries, so they must subscribe again.
void MaxSdk::ResetForTests() {
    g_retired->emplace_back(g_state);
    g_state = new State;
}

}  // namespace sdk
