#pragma once
// Product delivery: what a bought product grants. Currency packs pay the store's payout (rounded
// half to even), the pack offers no-ads, a free trolley, their currency and skin, the boosts
// no-ads and an endless boost, NoAds itself no-ads. Every delivered product is listed in the
// profile's bought products, and a delivery that granted something saves the profile at once.

#include "engine/di/Interfaces.h"
#include "services/IapStore.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IGameController;
class IGameProfileManager;
class IIapCoreConfig;
struct OffersConfig;

class IIapDeliver {
public:
    virtual ~IIapDeliver() = default;
    // Delivers one product; true when something was granted. Throws on a configuration error (a
    // store id of no product, a boost product without its boost).
    virtual bool GetProduct(const IapStoreProduct& product) = 0;
};

class IapDeliver final : public IIapDeliver {
public:
    using Interfaces = engine::di::Interfaces<IIapDeliver>;

    explicit IapDeliver(engine::di::Resolver& resolver);
    IapDeliver(std::shared_ptr<const IIapCoreConfig> config, std::shared_ptr<const OffersConfig> offers,
               std::shared_ptr<IGameController> controller, std::shared_ptr<IGameProfileManager> profiles);

    bool GetProduct(const IapStoreProduct& product) override;

private:
    std::shared_ptr<const IIapCoreConfig> _config;
    std::shared_ptr<const OffersConfig> _offers;
    std::shared_ptr<IGameController> _controller;
    std::shared_ptr<IGameProfileManager> _profiles;
};

}  // namespace game
