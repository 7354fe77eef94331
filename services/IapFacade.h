#pragma once
// The product catalogue's display and request service. The price table is chosen when the first
// level is ready, by the game's remote record (IsNewIapPrices) or a function answering the remote
// text; with neither the old table is kept. Texts and numbers come from the store's product of
// the current store id; a request goes to the store, and the store's yes is delivered before the
// request's end is reported.

#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "services/IIapFacade.h"
#include "services/IapStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine::di {
class Resolver;
}

namespace game {

class IIapConfig;
class IIapDeliver;
class IRemoteConfigManager;
struct RemoteConfig;

class IapFacade final : public IIapFacade {
public:
    using Interfaces = engine::di::Interfaces<IIapFacade>;
    static constexpr const char* PricesAbKey = "IapPricesAB";

    IapFacade() = default;
    // The product table, delivery and the remote manager of the context; the bound store, or our
    // local stand-in when none is bound.
    explicit IapFacade(engine::di::Resolver& resolver);
    explicit IapFacade(std::shared_ptr<const RemoteConfig> config) : _config(std::move(config)) {}
    // `remoteValue(key)` answers a remote text value ("" when unknown).
    explicit IapFacade(std::function<std::string(const std::string&)> remoteValue)
        : _remoteValue(std::move(remoteValue)) {}

    struct Parts {
        std::shared_ptr<IIapConfig> config;
        std::shared_ptr<IIapStore> store;
        std::shared_ptr<IIapDeliver> deliver;
        std::shared_ptr<const RemoteConfig> remote;  // null: the old table
    };
    explicit IapFacade(Parts parts);
    ~IapFacade() override;

    void SelectPricesAB() override;

    const engine::rx::ReadOnlyReactiveProperty<EStoreState>& IsInitialized() const override;
    std::string GetLocalizedPriceString(EIapProduct product) const override;
    double GetLocalizedPrice(EIapProduct product) const override;
    std::string GetLocalizedIcoCurrencyCode(EIapProduct product) const override;
    int GetPayoutQuantity(EIapProduct product) const override;

    bool BuyProduct(EIapProduct product, const std::string& placement) override;
    engine::rx::Observable<IapPurchaseResult> OnPurchaseStarted() const override { return _started; }
    engine::rx::Observable<IapPurchaseResult> OnPurchaseComplete() const override { return _complete; }
    engine::rx::Observable<IapPurchaseResult> OnPurchaseFailed() const override { return _failed; }

    bool IsPricesSelected() const { return _isSelected; }
    bool IsNewPrices() const { return _isNewPrices; }

private:
    // The store's product of the product's current store id, logging why there is none.
    std::optional<IapStoreProduct> FindStoreProduct(EIapProduct product) const;
    void OnAnswer(const std::string& bundle, const std::string& placement, const IapPurchaseAnswer& answer);

    std::function<std::string(const std::string&)> _remoteValue;
    std::shared_ptr<const RemoteConfig> _config;
    std::shared_ptr<IRemoteConfigManager> _remoteManager;
    std::shared_ptr<IIapConfig> _iapConfig;
    std::shared_ptr<IIapStore> _store;
    std::shared_ptr<IIapDeliver> _deliver;
    bool _isSelected = false;
    bool _isNewPrices = false;
    std::set<std::string> _inProgress;
    engine::rx::Subject<IapPurchaseResult> _started;
    engine::rx::Subject<IapPurchaseResult> _complete;
    engine::rx::Subject<IapPurchaseResult> _failed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
