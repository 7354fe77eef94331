/*
 * Runs SetUrl during construction; a blank launch URL leaves the startup record empty.
 */
#include "sdk/core/deeplinks/EngineDeepLinkService.h"

namespace sdk {

EngineDeepLinkService::EngineDeepLinkService(std::string_view launchUrl) : AbstractDeepLinkService("EngineDeepLink") {
    _startup.SetUrl(launchUrl);
}

}  // namespace sdk
