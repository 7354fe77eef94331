#pragma once
// The engine's links: the launch URL fills the startup record, each later activation the
// foreground record. Bound by the core before the first scene (Quorlane::Configure).

#include "sdk/core/deeplinks/AbstractDeepLinkService.h"
#include "sdk/core/deeplinks/IEngineDeepLinkService.h"

namespace sdk {

class EngineDeepLinkService final : public AbstractDeepLinkService, public IEngineDeepLinkService {
public:
    explicit EngineDeepLinkService(std::string_view launchUrl = {});

    MutableDeepLinkData& StartupDeepLinkData() override { return _startup; }
    MutableDeepLinkData& LastForegroundDeepLinkData() override { return _foreground; }
    EngineDeepLinkData& Startup() override { return _startup; }
    EngineDeepLinkData& Foreground() override { return _foreground; }
    void OnDeepLinkActivated(std::string_view url) override { _foreground.SetUrl(url); }

private:
    EngineDeepLinkData _startup{DeepLinkType::Startup};
    EngineDeepLinkData _foreground{DeepLinkType::Foreground};
};

}  // namespace sdk

QUORLANE_TYPE(sdk::EngineDeepLinkService, sdk::IDeepLinkService, sdk::IEngineDeepLinkService);
