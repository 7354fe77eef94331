#pragma once
// Base of the deep-link services: Initialise watches both records and logs and relays each
// activation and update under the service's tag.

#include "sdk/core/deeplinks/IDeepLinkService.h"
#include "sdk/core/deeplinks/MutableDeepLinkData.h"

#include <string>

namespace sdk {

class AbstractDeepLinkService : public IDeepLinkService {
public:
    explicit AbstractDeepLinkService(std::string tag) : _tag(std::move(tag)) {}

    void Initialise() override;
    Event<IDeepLinkData&>& DeepLinkDataUpdated() override { return _updated; }
    Event<IDeepLinkData&>& DeepLinkDataActivated() override { return _activated; }
    IDeepLinkData* GetDeepLinkData(DeepLinkType type) override;

    // The derived service owns both records; they must live as long as it does.
    virtual MutableDeepLinkData& StartupDeepLinkData() = 0;
    virtual MutableDeepLinkData& LastForegroundDeepLinkData() = 0;

protected:
    // "[<tag>] <text>", built only when the logger takes information lines.
    void LogInfo(const std::string& text) const;

private:
    void Watch(MutableDeepLinkData& record);

    std::string _tag;
    bool _initialised = false;
    Event<IDeepLinkData&> _updated;
    Event<IDeepLinkData&> _activated;
};

}  // namespace sdk
