#include "services/IapFacade.h"

#include "engine/di/Resolver.h"
#include "services/RemoteConfig.h"

#include <algorithm>
#include <cctype>

namespace game {

IapFacade::IapFacade(engine::di::Resolver& resolver) : _config(resolver.TryResolve<RemoteConfig>()) {}

void IapFacade::SelectPricesAB() {
    if (_isSelected) return;
    _isSelected = true;
    if (_config) {
        _isNewPrices = _config->IsNewIapPrices();
        return;
    }
    std::string value = _remoteValue ? _remoteValue(PricesAbKey) : std::string();
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    _isNewPrices = value == "new";
}

}  // namespace game
