#pragma once
// Our desktop stand-in for the platform store. Its catalogue is the product table (both price
// tables, so a store id of either is known): the configured price as its localized text ("0.00$",
// invariant), US dollars, and as payout a currency pack's configured reward (1 for the other
// products). It becomes ready on the frame after it is made. A purchase is answered after a short
// unscaled delay, and only as its settings say: it is declined unless the developer approves
// purchases (MOWLAND_STORE=approve), so nothing is ever granted without a store's answer.

#include "engine/rx/CompositeDisposable.h"
#include "services/IapStore.h"

#include <map>
#include <memory>
#include <vector>

namespace engine::rx {
class FrameScheduler;
}

namespace game {

class IIapCoreConfig;
struct OffersConfig;

class IapLocalStore final : public IIapStore {
public:
    static constexpr const char* SettingVariable = "MOWLAND_STORE";
    static constexpr double AnswerDelay = 0.5;
    static constexpr const char* DeclinedError =
        "The local store declines purchases (MOWLAND_STORE=approve approves them)";

    struct Settings {
        EStoreState state = EStoreState::Success;  // what readiness turns into
        bool approve = false;
    };
    // From MOWLAND_STORE: "approve", "decline" (the default) or "unavailable" (never ready); any
    // other value is logged and read as "decline".
    static Settings SettingsFromEnvironment();
    // Both price tables of `config` (when it is the game's table) and the rewards of `offers`.
    static std::vector<IapStoreProduct> CatalogueFrom(const IIapCoreConfig* config, const OffersConfig* offers);

    // Without a scheduler it is ready at once and answers at once.
    IapLocalStore(std::vector<IapStoreProduct> catalogue, Settings settings,
                  std::shared_ptr<engine::rx::FrameScheduler> scheduler);
    ~IapLocalStore() override;

    const engine::rx::ReadOnlyReactiveProperty<EStoreState>& State() const override { return _state; }
    std::optional<IapStoreProduct> FindProduct(const std::string& id) const override;
    bool Purchase(const std::string& id, std::function<void(const IapPurchaseAnswer&)> answer) override;

private:
    std::map<std::string, IapStoreProduct> _catalogue;
    Settings _settings;
    std::shared_ptr<engine::rx::FrameScheduler> _scheduler;
    engine::rx::ReactiveProperty<EStoreState> _state{EStoreState::Loading};
    engine::rx::CompositeDisposable _pending;
};

}  // namespace game
