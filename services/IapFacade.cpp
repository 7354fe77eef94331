#include "services/IapFacade.h"

#include <algorithm>
#include <cctype>

namespace game {

void IapFacade::SelectPricesAB() {
    if (_isSelected) return;
    _isSelected = true;
    std::string value = _remoteValue ? _remoteValue(PricesAbKey) : std::string();
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    _isNewPrices = value == "new";
}

}  // namespace game
