/*
 * Builds one query string in a fixed field order. Device texts are percent-encoded, so an & inside
 * a model name cannot start a new field; the flags are fixed words and go in unencoded.
 */
#include "engine/platform/SupportQuery.h"

#include "engine/text/Uri.h"

namespace engine {

namespace {

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

std::string SupportQuery(const DeviceInfo& device, const SupportPurchases& purchases) {
    std::string query = "?devname=" + PercentEncode(device.ModelName);
    query += "&osver=" + PercentEncode(device.OsVersion);
    query += "&appver=" + PercentEncode(device.AppVersion);
    query += std::string("&noads=") + YesNo(purchases.noAds);
    query += std::string("&cyberpack=") + YesNo(purchases.cyberPack);
    query += std::string("&cyberpackoffer=") + YesNo(purchases.cyberPackOffer);
    return query;
}

}  // namespace engine
