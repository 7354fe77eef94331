#include "sdk/core/app/AppUtility.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void AppUtility::ForceCrash(std::string_view message) {
    Quorlane::Logger().LogError("ForceCrash is not available on this platform: " + std::string(message));
}

}  // namespace sdk
