/*
 * Connects product requests from the game to a store and the store's answers to delivery. Products
 * are translated to store ids through the config, whose price table SelectPricesAB chooses once,
 * so price lookups and purchases follow that choice. BuyProduct announces a request, marks its
 * store id as in progress and asks the store; OnAnswer clears the mark, delivers a successful
 * purchase and reports the end on the complete or the failed stream. Missing collaborators are
 * tolerated and lead to neutral values or refusals.
 */
#include "services/IapFacade.h"

#include "core/config/IIapConfig.h"
#include "core/config/OffersConfig.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/text/EnumNames.h"
#include "engine/text/rounding.h"
#include "services/IRemoteConfigManager.h"
#include "services/IapDeliver.h"
#include "services/IapLocalStore.h"
#include "services/RemoteConfig.h"

#include <algorithm>
#include <cctype>

namespace game {

IapFacade::IapFacade(engine::di::Resolver& resolver)
    : _config(resolver.TryResolve<RemoteConfig>()),
      _remoteManager(resolver.TryResolve<IRemoteConfigManager>()),
      _iapConfig(resolver.TryResolve<IIapConfig>()),
      _store(resolver.TryResolve<IIapStore>()),
      _deliver(resolver.TryResolve<IIapDeliver>()) {
    // With no store bound, a local one is built from the price config and the offers, so the
    // display and purchase paths work the same way.
    if (!_store) {
        auto offers = resolver.TryResolve<OffersConfig>();
        _store = std::make_shared<IapLocalStore>(IapLocalStore::CatalogueFrom(_iapConfig.get(), offers.get()),
                                                 IapLocalStore::SettingsFromEnvironment(),
                                                 resolver.TryResolve<engine::rx::FrameScheduler>());
    }
}

IapFacade::IapFacade(Parts parts)
    : _config(std::move(parts.remote)),
      _iapConfig(std::move(parts.config)),
      _store(std::move(parts.store)),
      _deliver(std::move(parts.deliver)) {}

IapFacade::~IapFacade() {
    *_alive = false;
}

void IapFacade::SelectPricesAB() {
    if (_isSelected) return;
    // Set before any config is read, so the choice is made once even if no source is found.
    _isSelected = true;
    std::shared_ptr<const RemoteConfig> config = _config;
    // The manager is asked only when the record itself was not bound; the Parts constructor leaves
    // the manager unset.
    if (!config && _remoteManager) config = _remoteManager->GetRemoteConfig();
    if (config) {
        _isNewPrices = config->IsNewIapPrices();
    } else {
        // The last resort reads the raw value by key. "NEW" and "New" both become "new" and pick
        // the new prices; with no reader set, the old ones are used. The lambda takes unsigned
        // char because std::tolower is undefined for negative values.
        std::string value = _remoteValue ? _remoteValue(PricesAbKey) : std::string();
        std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
        _isNewPrices = value == "new";
    }
    if (_iapConfig) _iapConfig->SetPricesAB(_isNewPrices);
}

const engine::rx::ReadOnlyReactiveProperty<EStoreState>& IapFacade::IsInitialized() const {
    return _store ? _store->State() : IIapFacade::IsInitialized();
}

// Shared by the four display getters, which turn an empty result into their own "not found" value.
// Both ways to fail, no store id and no catalogue entry, are logged here, so the getters don't log
// again.
std::optional<IapStoreProduct> IapFacade::FindStoreProduct(EIapProduct product) const {
    std::string bundle;
    if (!_iapConfig || !_iapConfig->TryGetBundle(product, bundle)) {
        engine::Log::Error("Can't find ID for product: {}", engine::EnumName(product));
        return std::nullopt;
    }
    std::optional<IapStoreProduct> found;
    if (_store) {
        try {
            found = _store->FindProduct(bundle);
        } catch (const std::exception&) {
            found.reset();  // a failing lookup counts as absent
        }
    }
    if (!found) engine::Log::Error("No product in catalog with id: {} ({}).", bundle, engine::EnumName(product));
    return found;
}

std::string IapFacade::GetLocalizedPriceString(EIapProduct product) const {
    auto found = FindStoreProduct(product);
    return found ? found->localizedPriceString : std::string(NoPriceText);
}

double IapFacade::GetLocalizedPrice(EIapProduct product) const {
    auto found = FindStoreProduct(product);
    return found ? found->localizedPrice : -1.0;
}

std::string IapFacade::GetLocalizedIcoCurrencyCode(EIapProduct product) const {
    auto found = FindStoreProduct(product);
    return found ? found->isoCurrencyCode : std::string();
}

int IapFacade::GetPayoutQuantity(EIapProduct product) const {
    auto found = FindStoreProduct(product);
    // The same rounding as in IapDeliver::GetProduct, so the quantity shown equals the currency
    // paid for the same payout.
    return found ? engine::RoundToInt(static_cast<float>(found->payout)) : -1;
}

bool IapFacade::BuyProduct(EIapProduct product, const std::string& placement) {
    std::string bundle;
    if (!_store || !_iapConfig || !_iapConfig->TryGetBundle(product, bundle)) {
        engine::Log::Error("[IapFacade] {} cannot be bought: no store or no store id", engine::EnumName(product));
        return false;
    }
    if (_store->State().Value() != EStoreState::Success) {
        engine::Log::Warning("[IapFacade] {} cannot be bought: the store is {}", bundle,
                             engine::EnumName(_store->State().Value()));
        return false;
    }
    // Requests are tracked by store id, so a second tap is refused while the first is pending,
    // whatever placement it comes from.
    if (_inProgress.count(bundle)) return false;  // its first request has not ended yet
    // The mark must be in place before Purchase: if the store answers inside the call, OnAnswer
    // removes it, and marking afterwards would leave the id blocked for good.
    _inProgress.insert(bundle);
    // Before the store is asked: a store may answer inside the call.
    _started.OnNext(IapPurchaseResult{bundle, placement, {}, {}});
    // The callback may outlive the facade; once _alive is gone the lock fails and the answer is
    // dropped without touching this.
    std::weak_ptr<bool> alive = _alive;
    const bool started = _store->Purchase(bundle, [this, alive, bundle, placement](const IapPurchaseAnswer& answer) {
        if (alive.lock()) OnAnswer(bundle, placement, answer);
    });
    if (!started) {
        // A refused request gets no answer to clear its mark, so it is cleared here and the
        // product can be requested again.
        _inProgress.erase(bundle);
        engine::Log::Warning("[IapFacade] the store refused {} ({})", bundle,
                             engine::EnumName(IsInitialized().Value()));
    }
    return started;
}

void IapFacade::OnAnswer(const std::string& bundle, const std::string& placement, const IapPurchaseAnswer& answer) {
    // Cleared before either stream fires, so a subscriber may request the same product again from
    // its handler.
    _inProgress.erase(bundle);
    IapPurchaseResult result{bundle, placement, answer.error, answer.reason};
    if (answer.success) {
        // The answer doesn't supply the product, so it is looked up again by store id for the
        // payout that delivery needs.
        std::optional<IapStoreProduct> product = _store ? _store->FindProduct(bundle) : std::nullopt;
        if (!product) {
            result.error = "No product in catalog with id: " + bundle;
        } else if (!_deliver) {
            result.error = "Nothing delivers products";
        } else {
            try {
                _deliver->GetProduct(*product);
                _complete.OnNext(result);
                return;
            } catch (const std::exception& e) {
                result.error = e.what();
            }
        }
        engine::Log::Error("[IapFacade] {} was bought but not delivered: {}", bundle, result.error);
    }
    // Reached by a store failure, with the store's own error, and by a paid purchase that could
    // not be delivered, with the error set above.
    _failed.OnNext(result);
}

}  // namespace game
