/*
 * Answers product queries and purchases from memory, with no payment service involved. The
 * environment gives the settings and the config tables give the catalogue; the constructor takes
 * both and moves the state out of Loading. Purchase refuses until that state is Success, then
 * settles the result at once but hands it over through the scheduler. Both kinds of delayed
 * callback are held in _pending.
 */
#include "services/IapLocalStore.h"

#include "core/config/IapConfig.h"
#include "core/config/OffersConfig.h"
#include "engine/core/Log.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/text/text_format.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace game {

// Letter case is ignored, so "Approve" works too. An unset or empty variable declines without a
// warning.
IapLocalStore::Settings IapLocalStore::SettingsFromEnvironment() {
    Settings settings;
    const char* raw = std::getenv(SettingVariable);
    std::string value = raw ? raw : "";
    for (char& ch : value) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (value == "approve") {
        settings.approve = true;
    } else if (value == "unavailable") {
        settings.state = EStoreState::NotReachable;
    } else if (!value.empty() && value != "decline") {
        engine::Log::Warning("[IapLocalStore] {}='{}' is not approve, decline or unavailable: purchases are declined",
                             SettingVariable, value);
    }
    return settings;
}

std::vector<IapStoreProduct> IapLocalStore::CatalogueFrom(const IIapCoreConfig* config, const OffersConfig* offers) {
    std::vector<IapStoreProduct> catalogue;
    // The cast also gives null for a null config, so that case ends in an empty catalogue.
    auto* core = dynamic_cast<const IapCoreConfig*>(config);
    if (!core) return catalogue;
    auto add = [&](const std::map<EIapProduct, IapData>& table) {
        for (const auto& [product, data] : table) {
            IapStoreProduct item;
            item.id = data.Bundle;
            // Whole cents, as a store quotes them.
            item.localizedPrice = std::round(static_cast<double>(data.Price) * 100.0) / 100.0;
            // A float price of 4.99 is really about 4.98999977; times 100 it rounds to 499, which
            // gives 4.99 again for both number and text.
            item.localizedPriceString = engine::ToText(item.localizedPrice, "0.00$");
            item.isoCurrencyCode = "USD";
            item.payout = 1.0;
            // The search does not stop at a match, so the last offer for a product sets its
            // payout.
            if (offers)
                for (const CurrencyOfferConfig& offer : offers->Offers)
                    if (offer.Product == product) item.payout = offer.Reward;
            catalogue.push_back(std::move(item));
        }
    };
    add(core->Products);
    if (auto* full = dynamic_cast<const IapConfig*>(config)) add(full->ProductsNew);
    return catalogue;
}

IapLocalStore::IapLocalStore(std::vector<IapStoreProduct> catalogue, Settings settings,
                             std::shared_ptr<engine::rx::FrameScheduler> scheduler)
    : _settings(settings), _scheduler(std::move(scheduler)) {
    // emplace keeps the first entry of a repeated id, so the old table wins over ProductsNew. The
    // key is copied before the item is moved from.
    for (IapStoreProduct& item : catalogue) _catalogue.emplace(item.id, std::move(item));
    if (_scheduler)
        _pending.Add(_scheduler->NextFrame().Subscribe([this] { _state.SetValue(_settings.state); }));
    else
        _state.SetValue(_settings.state);
}

IapLocalStore::~IapLocalStore() {
    // The readiness callback captures this, and purchases still waiting are dropped unanswered.
    _pending.Dispose();
}

std::optional<IapStoreProduct> IapLocalStore::FindProduct(const std::string& id) const {
    auto it = _catalogue.find(id);
    if (it == _catalogue.end()) return std::nullopt;
    return it->second;
}

bool IapLocalStore::Purchase(const std::string& id, std::function<void(const IapPurchaseAnswer&)> answer) {
    if (_state.Value() != EStoreState::Success || !answer) return false;
    IapPurchaseAnswer result;
    // An unknown id still counts as a started purchase: the caller gets true and a failed answer.
    if (!_catalogue.count(id)) {
        result.error = "Unknown product " + id;
        result.reason = "ProductUnavailable";
    } else if (_settings.approve) {
        result.success = true;
    } else {
        result.error = DeclinedError;
        result.reason = "PaymentDeclined";
    }
    engine::Log::Info("[IapLocalStore] {} {}", id, result.success ? "approved" : "declined");
    // Here the answer runs before Purchase returns, so callers must have their own state ready
    // first.
    if (!_scheduler) {
        answer(result);
        return true;
    }
    _pending.Add(
        _scheduler->Timer(AnswerDelay, engine::rx::EClock::Unscaled).Subscribe([answer = std::move(answer), result] {
            answer(result);
        }));
    return true;
}

}  // namespace game
