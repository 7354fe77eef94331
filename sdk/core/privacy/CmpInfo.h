#pragma once
// The consent manager's snapshot of a closed consent form, reported by the user analytics as the
// player's consent choice. Refresh reads the strings the form stored on the device.

#include "sdk/core/privacy/ICmpInfo.h"

#include <functional>
#include <memory>

namespace sdk {

class IAppUtility;

class CmpInfo final : public ICmpInfo {
public:
    static constexpr const char* TcStringKey = "IABTCF_TCString";
    static constexpr const char* AdditionalConsentKey = "IABTCF_AddtlConsent";

    // Reads through the locator's IAppUtility and the engine's real time.
    explicit CmpInfo(int num);
    CmpInfo(int num, std::shared_ptr<IAppUtility> appUtility, std::function<double()> realtime);

    void Refresh();

    const std::string& TcfString() const override { return _tcfString; }
    const std::string& AdditionalConsents() const override { return _additionalConsents; }
    int Num() const override { return _num; }
    float Time() const override { return _time; }

private:
    std::shared_ptr<IAppUtility> _appUtility;
    std::function<double()> _realtime;
    std::string _tcfString;
    std::string _additionalConsents;
    int _num;
    float _time = 0.0f;
    double _startInstant;
};

}  // namespace sdk
