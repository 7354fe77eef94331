#pragma once
// The product catalogue's display service, for now only the price-table choice made when the
// first level is ready, by the game's remote record (IsNewIapPrices) or a function answering the
// remote text; with neither the old table is kept.

#include "engine/di/Interfaces.h"
#include "services/IIapFacade.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::di {
class Resolver;
}

namespace game {

struct RemoteConfig;

class IapFacade final : public IIapFacade {
public:
    using Interfaces = engine::di::Interfaces<IIapFacade>;
    static constexpr const char* PricesAbKey = "IapPricesAB";

    IapFacade() = default;
    explicit IapFacade(engine::di::Resolver& resolver);
    explicit IapFacade(std::shared_ptr<const RemoteConfig> config) : _config(std::move(config)) {}
    // `remoteValue(key)` answers a remote text value ("" when unknown).
    explicit IapFacade(std::function<std::string(const std::string&)> remoteValue)
        : _remoteValue(std::move(remoteValue)) {}

    void SelectPricesAB() override;

    bool IsPricesSelected() const { return _isSelected; }
    bool IsNewPrices() const { return _isNewPrices; }

private:
    std::function<std::string(const std::string&)> _remoteValue;
    std::shared_ptr<const RemoteConfig> _config;
    bool _isSelected = false;
    bool _isNewPrices = false;
};

}  // namespace game
