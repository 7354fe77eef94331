/*
 * Measures the time from construction to the latest Refresh and copies the stored consent strings
 * at that moment. Before the first Refresh the strings are empty and the time is 0.
 */
#include "sdk/core/privacy/CmpInfo.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/app/AppUtility.h"

namespace sdk {

CmpInfo::CmpInfo(int num)
    : CmpInfo(num, Quorlane::ServiceLocator().Resolve<IAppUtility>(), [] { return Quorlane::RealtimeSinceStartup(); }) {
}

// _realtime is declared before _startInstant, so the clock is already in place when it is called
// here; it must not be empty.
CmpInfo::CmpInfo(int num, std::shared_ptr<IAppUtility> appUtility, std::function<double()> realtime)
    : _appUtility(std::move(appUtility)), _realtime(std::move(realtime)), _num(num), _startInstant(_realtime()) {}

void CmpInfo::Refresh() {
    if (_appUtility) {
        _tcfString = _appUtility->GetCachedStringValue(TcStringKey);
        _additionalConsents = _appUtility->GetCachedStringValue(AdditionalConsentKey);
    }
    _time = static_cast<float>(_realtime() - _startInstant);
}

}  // namespace sdk
