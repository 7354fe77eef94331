#pragma once
// The query the support page is opened with: the device model, the system, the application's
// version (each percent-encoded as a query value) and what the player bought, as yes or no.
//   ?devname=<model>&osver=<system>&appver=<version>&noads=<yes|no>&cyberpack=<yes|no>&cyberpackoffer=<yes|no>

#include "engine/platform/DeviceInfo.h"

#include <string>

namespace engine {

struct SupportPurchases {
    bool noAds = false;
    bool cyberPack = false;
    bool cyberPackOffer = false;
};

std::string SupportQuery(const DeviceInfo& device, const SupportPurchases& purchases);

}  // namespace engine
