#pragma once
// An ads mediation service: it starts asynchronously (an initializable service) and offers one
// ad source per ad type it serves.

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/startup/AbstractInitializable.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class AdvertisingSourceBase;

class IAdvertisingMediator : public AbstractInitializable {
public:
    virtual bool IsSupportedByCurrentPlatform() const = 0;
    virtual std::string MediationName() const = 0;
    virtual std::string MediationVersion() const = 0;
    virtual std::vector<std::shared_ptr<AdvertisingSourceBase>> SupportedAdsModules() const = 0;
    virtual void ValidateIntegration() = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAdvertisingMediator, sdk::IInitializable);
