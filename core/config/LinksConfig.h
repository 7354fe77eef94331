#pragma once
// Web addresses the settings screen opens.

#include <string>

namespace game {

struct LinksConfig {
    std::string PrivacyUrl;  // nothing reads it
    std::string SupportUrlAndroid;
    std::string SupportUrlIos;  // nothing reads it
};

}  // namespace game
