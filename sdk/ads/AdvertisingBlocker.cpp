/*
 * Keeps a set of reasons per ad type and raises an event only when a set stops being empty or
 * becomes empty again. Locks are not counted: locking twice for one reason is undone by one
 * unlock. The consent form drives the same calls under CmpReason.
 */
#include "sdk/ads/AdvertisingBlocker.h"

#include "sdk/services/consent/IConsentManager.h"

namespace sdk {

namespace {
constexpr AdType AllTypes[] = {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner};
}

AdvertisingBlocker::AdvertisingBlocker(std::shared_ptr<IConsentManager> consent) : _consent(std::move(consent)) {
    if (!_consent) return;
    _formShown = _consent->OnConsentFormShowed().Add([this] { LockAllAdTypes(std::string(CmpReason)); });
    _formClosed = _consent->OnConsentFormClosed().Add([this] { UnlockAllAdTypes(std::string(CmpReason)); });
}

AdvertisingBlocker::~AdvertisingBlocker() {
    // The handlers capture this, and the shared consent manager may live longer than the blocker,
    // so they must be removed here.
    if (!_consent) return;
    _consent->OnConsentFormShowed().Remove(_formShown);
    _consent->OnConsentFormClosed().Remove(_formClosed);
}

bool AdvertisingBlocker::IsAdAvailable(AdType adType) const {
    auto it = _reasons.find(adType);
    return it == _reasons.end() || it->second.empty();
}

void AdvertisingBlocker::LockAd(AdType adType, const std::string& reason) {
    auto& reasons = _reasons[adType];
    // Must be read before the insert. With locks A then B only A raises the event, and after
    // unlocking A the type stays blocked until B goes too.
    const bool wasFree = reasons.empty();
    if (!reasons.insert(reason).second) return;
    if (wasFree) _blocked.Invoke(adType);
}

void AdvertisingBlocker::LockAllAdTypes(const std::string& reason) {
    for (AdType type : AllTypes) LockAd(type, reason);
}

void AdvertisingBlocker::UnlockAd(AdType adType, const std::string& reason) {
    auto it = _reasons.find(adType);
    if (it == _reasons.end() || it->second.erase(reason) == 0) return;
    if (it->second.empty()) _unblocked.Invoke(adType);
}

void AdvertisingBlocker::UnlockAllAdTypes(const std::string& reason) {
    for (AdType type : AllTypes) UnlockAd(type, reason);
}

}  // namespace sdk
