/*
 * Turns a product the store has sold into changes to the player's profile. GetProduct maps the
 * store id to a product, records the purchase in the profile's offer part, then takes the one
 * branch that fits its kind: currency and skins go through the game controller, while flags and
 * boosts are written straight into the offer. Missing parts of the offer are created on the way,
 * and the save comes last so that it covers the whole grant.
 */
#include "services/IapDeliver.h"

#include "core/config/EIapProductExt.h"
#include "core/config/IIapConfig.h"
#include "core/config/OffersConfig.h"
#include "core/controller/IGameController.h"
#include "core/profile/GameProfile.h"
#include "core/profile/IGameProfileManager.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "engine/text/rounding.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// A profile read before the builder repaired it may lack the flags.
void SetFlag(std::shared_ptr<engine::rx::ReactiveProperty<bool>>& flag) {
    // An existing property is set in place rather than replaced, so its subscribers stay attached.
    if (!flag)
        flag = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    else
        flag->SetValue(true);
}

}  // namespace

IapDeliver::IapDeliver(engine::di::Resolver& resolver)
    : IapDeliver(resolver.Resolve<IIapConfig>(), resolver.Resolve<OffersConfig>(), resolver.Resolve<IGameController>(),
                 resolver.Resolve<IGameProfileManager>()) {}

IapDeliver::IapDeliver(std::shared_ptr<const IIapCoreConfig> config, std::shared_ptr<const OffersConfig> offers,
                       std::shared_ptr<IGameController> controller, std::shared_ptr<IGameProfileManager> profiles)
    : _config(std::move(config)),
      _offers(std::move(offers)),
      _controller(std::move(controller)),
      _profiles(std::move(profiles)) {}

bool IapDeliver::GetProduct(const IapStoreProduct& product) {
    const EIapProduct id = _config->BundleToId(product.id);
    std::shared_ptr<GameProfile> profile = _profiles->GetGameProfile();
    if (!profile->Offer) profile->Offer = std::make_shared<OfferProfile>();
    OfferProfile& offer = *profile->Offer;
    if (!offer.BoughtProducts) offer.BoughtProducts.emplace();
    offer.BoughtProducts->push_back(id);

    // A payout of 99.6 pays 100, and one of 2.5 pays 2. Only the two currency branches use it;
    // packs take their amounts from the offers config.
    const int amount = engine::RoundToInt(static_cast<float>(product.payout));
    bool granted = true;
    if (EIapProductExt::IsHardCcy(id)) {
        _controller->AddHardCcy(amount);
    } else if (EIapProductExt::IsSoftCcy(id)) {
        _controller->AddSoftCcy(amount, false);
    } else if (EIapProductExt::IsCyberOffer(id)) {
        SetFlag(offer.NoAdsProduct);
        SetFlag(offer.FreeTrolleyProduct);
        SetFlag(offer.CyberOfferProduct);
        // Both pack tables are optional here: a pack without an entry still gives its three flags,
        // whereas a boost product without an entry throws.
        if (auto it = _offers->OfferPackCcyReward.find(id); it != _offers->OfferPackCcyReward.end()) {
            _controller->AddSoftCcy(it->second.SoftAmount, false);
            _controller->AddHardCcy(it->second.HardAmount);
        }
        if (auto it = _offers->OfferPackSkinReward.find(id); it != _offers->OfferPackSkinReward.end())
            _controller->PurchaseSkin(it->second);
    } else if (EIapProductExt::IsBooster(id)) {
        SetFlag(offer.NoAdsProduct);
        auto it = _offers->OfferBoostProduct.find(id);
        // IapFacade::OnAnswer catches this and reports the purchase as failed with this text.
        if (it == _offers->OfferBoostProduct.end())
            throw std::invalid_argument(
                fmt::format("No boost for product {} in OfferBoostProduct", engine::EnumName(id)));
        if (!offer.Boosts) offer.Boosts = std::make_shared<engine::rx::ReactiveCollection<EBoost>>();
        offer.Boosts->Add(it->second);
    } else if (id == EIapProduct::NoAds) {
        SetFlag(offer.NoAdsProduct);
    } else {
        granted = false;
    }
    if (granted) _profiles->Save(true);
    return granted;
}

}  // namespace game
