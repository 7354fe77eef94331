#pragma once
// A store the test drives: its readiness, its catalogue, and every purchase kept with its answer
// callback until the test answers it (or refused at once while `refuse` is set).

#include "services/IapStore.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game::testing {

class FakeIapStore final : public IIapStore {
public:
    const engine::rx::ReadOnlyReactiveProperty<EStoreState>& State() const override { return state; }
    std::optional<IapStoreProduct> FindProduct(const std::string& id) const override {
        if (throwOnLookup) throw std::runtime_error("catalogue lookup failed");
        auto it = catalogue.find(id);
        if (it == catalogue.end()) return std::nullopt;
        return it->second;
    }
    bool Purchase(const std::string& id, std::function<void(const IapPurchaseAnswer&)> answer) override {
        if (refuse) return false;
        purchases.push_back({id, std::move(answer)});
        return true;
    }

    // Adds a product priced `price` (text "<price>$") paying out `payout`.
    void Add(const std::string& id, const std::string& text, double price, double payout, std::string iso = "EUR") {
        catalogue[id] = IapStoreProduct{id, text, price, std::move(iso), payout};
    }
    // Answers the oldest open purchase.
    void Answer(bool success, const std::string& error = {}, const std::string& reason = {}) {
        auto open = purchases.front();
        purchases.erase(purchases.begin());
        open.answer(IapPurchaseAnswer{success, error, reason});
    }

    struct Open {
        std::string id;
        std::function<void(const IapPurchaseAnswer&)> answer;
    };
    engine::rx::ReactiveProperty<EStoreState> state{EStoreState::Success};
    std::map<std::string, IapStoreProduct> catalogue;
    std::vector<Open> purchases;
    bool refuse = false;
    bool throwOnLookup = false;
};

}  // namespace game::testing
