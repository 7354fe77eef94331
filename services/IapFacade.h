#pragma once
// The product catalogue's display service, for now only the price-table choice made when the
// first level is ready. The remote value is read through a function so the catalogue can be
// given the SDK's remote values; without one the old table is kept.

#include "engine/di/Interfaces.h"
#include "services/IIapFacade.h"

#include <functional>
#include <string>

namespace engine::di {
class Resolver;
}

namespace game {

class IapFacade final : public IIapFacade {
public:
    using Interfaces = engine::di::Interfaces<IIapFacade>;
    static constexpr const char* PricesAbKey = "IapPricesAB";

    IapFacade() = default;
    explicit IapFacade(engine::di::Resolver&) {}
    // `remoteValue(key)` answers a remote text value ("" when unknown).
    explicit IapFacade(std::function<std::string(const std::string&)> remoteValue)
        : _remoteValue(std::move(remoteValue)) {}

    void SelectPricesAB() override;

    bool IsPricesSelected() const { return _isSelected; }
    bool IsNewPrices() const { return _isNewPrices; }

private:
    std::function<std::string(const std::string&)> _remoteValue;
    bool _isSelected = false;
    bool _isNewPrices = false;
};

}  // namespace game
