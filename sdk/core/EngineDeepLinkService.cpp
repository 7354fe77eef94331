/*
 * Passes the launch URL to `_startup` when the service is constructed.
 */
#include "sdk/core/EngineDeepLinkService.h"

namespace sdk {

EngineDeepLinkService::EngineDeepLinkService(std::string_view launchUrl) : AbstractDeepLinkService("EngineDeepLink") {
    _startup.SetUrl(launchUrl);
}

}  // namespace sdk
