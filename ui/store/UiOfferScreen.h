/*
 * Holds the widget side of the store behind IUiOfferScreen, so the controller can drive it without
 * knowing any widget type. Widget pointers are gathered in Parts structs and passed to small views
 * that accept price, fade, purchased and interactable states. Data comes down through the setters
 * and the two Add calls. Presses go up as streams: boosts share one that carries the boost and its
 * product, no-ads and the pack have their own, and a currency item exposes its own OnBuy. Which
 * product may be bought is decided by the controller, not here.
 */
#pragma once
// The store screen (assets/ui/offer_shop.json): both wallets, the pack block, the boost and
// no-ads buttons, and two grids of up to six currency items each, made from the item template.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/store/IUiOfferScreen.h"
#include "ui/widgets/UiLayout.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One currency item of a grid.
class UiCcyOfferView final : public engine::Component, public IUiCcyOfferView {
public:
    // Plain pointers that free nothing, null until the code that builds the item fills them in.
    struct Parts {
        engine::ui::Text* priceText = nullptr;
        engine::ui::Text* rewardText = nullptr;
        engine::ui::Image* icon = nullptr;
        engine::ui::Button* buyButton = nullptr;
        engine::GameObject* shade = nullptr;
        engine::GameObject* hardMark = nullptr;
        engine::GameObject* softMark = nullptr;
    };
    explicit UiCcyOfferView(Parts parts);
    // The item template: a pressable tile with the reward, its currency mark and the price.
    static UiCcyOfferView& Create(engine::ui::RectTransform& parent, const std::string& name);

    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _onBuy; }
    void SetPriceText(const std::string& text) override;
    void SetRevard(int value) override;
    void SetIcon(const SpriteName& icon) override { _icon = icon; }
    void SetHandlingFadeState(bool state) override;
    void SetButtonInteractable(bool state) override;
    void SetSoftCcyActive(bool state) override;
    void SetHardCcyActive(bool state) override;

    const Parts& GetParts() const { return _parts; }
    const SpriteName& Icon() const { return _icon; }

protected:
    // Ends the subscriptions held in _wiring along with the component, so that they do not outlive
    // it.
    void OnDestroy() override { _wiring.Dispose(); }

private:
    Parts _parts;
    SpriteName _icon;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onBuy;
    engine::rx::CompositeDisposable _wiring;
};

// A grid of at most six items in fixed slots (three a row).
class UiCcyOffersCollector {
public:
    static constexpr int maxOffersOnScreen = 6;

    explicit UiCcyOffersCollector(engine::ui::RectTransform* grid) : _grid(grid) {}
    // The index counts from 0 within this grid, not across the whole offer list. The controller
    // tests the result for null before it wires the item, so a null return simply leaves that
    // offer without a tile.
    UiCcyOfferView* AddItem(const CcyOfferData& data, int index);
    void Clear();
    const std::vector<UiCcyOfferView*>& Slots() const { return _slots; }

private:
    engine::ui::RectTransform* _grid;
    std::vector<UiCcyOfferView*> _slots;
};

// A boost or the no-ads button.
class UiOfferBaseButtonView : public IUiOfferButtonView {
public:
    struct Parts {
        // The controller passes this value to the price lookup through Product(), so it has to be
        // set for the button to show the right price.
        EIapProduct product = EIapProduct::None;
        EBoost boost = EBoost::None;
        engine::ui::Text* priceText = nullptr;
        engine::ui::Button* buyButton = nullptr;
        engine::GameObject* priceGroup = nullptr;
        engine::GameObject* shade = nullptr;
        glm::vec4 purchasedColour{0.55f, 0.55f, 0.55f, 1.0f};
    };
    explicit UiOfferBaseButtonView(Parts parts);
    virtual ~UiOfferBaseButtonView() = default;

    EIapProduct Product() const override { return _parts.product; }
    void SetPriceText(const std::string& text) override;
    void SetPurchasedState(bool state) override;
    void SetHandlingFadeState(bool state) override;
    void SetButtonInteractable(bool state) override;

    engine::rx::Observable<engine::rx::Unit> OnBuy() const;
    const Parts& GetParts() const { return _parts; }

protected:
    Parts _parts;
    // A single float fills all four components, so the starting value is opaque white.
    glm::vec4 _colour{1.0f};
};

class UiBoostOfferView final : public UiOfferBaseButtonView {
public:
    using UiOfferBaseButtonView::UiOfferBaseButtonView;
    EBoost BoostType() const override { return _parts.boost; }
};

// Does not override BoostType(), so the interface's own answer stands. The controller reaches this
// button through NoAdsView(), apart from the list of boosts.
class UiNoAdsView final : public UiOfferBaseButtonView {
public:
    using UiOfferBaseButtonView::UiOfferBaseButtonView;
};

// The pack block.
class UiOfferView {
public:
    struct Parts {
        // The controller ends the pack's handling state when a request for ShopCyberOffer
        // finishes. A block set to another product would not match that test, so change both
        // together.
        EIapProduct product = EIapProduct::ShopCyberOffer;
        engine::ui::Button* button = nullptr;
        engine::ui::Text* priceText = nullptr;
        engine::GameObject* purchasedGroup = nullptr;
        engine::GameObject* shade = nullptr;
    };
    explicit UiOfferView(Parts parts) : _parts(parts) {}

    void SetActive(bool state);
    void SetPrice(const std::string& text);
    const Parts& GetParts() const { return _parts; }

private:
    Parts _parts;
};

class UiOfferScreen final : public UiScreen, public IUiOfferScreen {
public:
    using Interfaces = engine::di::Interfaces<IUiOfferScreen>;
    static constexpr const char* kLayout = "offer_shop";
    static UiViewSchema Schema();

    struct Parts {
        // These views are plain objects rather than components, so no GameObject keeps them alive;
        // the shared pointers here do. The widget and grid fields below are plain pointers and
        // keep nothing alive.
        std::vector<std::shared_ptr<UiBoostOfferView>> boosts;
        std::shared_ptr<UiNoAdsView> noAds;
        engine::ui::RectTransform* hardGrid = nullptr;
        engine::ui::RectTransform* softGrid = nullptr;
        UiOfferView::Parts pack;
        engine::ui::Text* hardText = nullptr;
        engine::ui::Text* softText = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };
    explicit UiOfferScreen(Parts parts);
    static UiOfferScreen* Build(engine::Scene& scene);

    // The controller looks up the second value, the product, in its boost offers and drops the
    // press if it is not listed there.
    engine::rx::Observable<std::pair<EBoost, EIapProduct>> OnBuyBoostOffer() const override { return _onBuyBoost; }
    void UpdateBoosterOffers(const std::vector<EBoost>& boosts) override;
    engine::rx::Observable<engine::rx::Unit> OnBuyNoAds() const override { return _onBuyNoAds; }
    void SetNoAdsBought() override;
    // Returns a fresh vector of borrowed pointers. They stay valid while the views in
    // _parts.boosts live, so use them at once rather than storing them.
    std::vector<IUiOfferButtonView*> BoostOfferViews() override;
    // Null when the screen was built without a no-ads button; callers have to check.
    IUiOfferButtonView* NoAdsView() override { return _parts.noAds.get(); }
    IUiCcyOfferView* AddHardCurrencyItem(const CcyOfferData& data, int index) override;
    IUiCcyOfferView* AddSoftCurrencyItem(const CcyOfferData& data, int index) override;
    // Treat item pointers from the two Add calls as finished after this. The controller first
    // disposes its press subscriptions and empties its map of items being bought, because both
    // hold such pointers.
    void ClearCurrencyItems() override;
    EIapProduct OfferProductType() const override { return _pack.GetParts().product; }
    engine::rx::Observable<EIapProduct> OnOfferBuy() const override { return _onOfferBuy; }
    void SetOfferPrice(const std::string& text) override { _pack.SetPrice(text); }
    void SetOfferActive(bool state) override { _pack.SetActive(state); }
    void SetSoftCcyValue(std::int64_t amount) override;
    void SetHardCcyValue(int amount) override;
    void SetBoosterHandlingComplete(EBoost boost, bool success) override;
    void SetNoAdsHandlingComplete(bool success) override;
    void SetOfferHandlingState(bool state) override;
    // Gives the controller the general screen side of this object, with its close event, without a
    // cast from the store interface.
    IUiScreen& View() override { return *this; }

    const Parts& GetParts() const { return _parts; }
    const UiCcyOffersCollector& HardGrid() const { return _hard; }
    const UiCcyOffersCollector& SoftGrid() const { return _soft; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Members are initialised in declaration order, whatever order a constructor lists them in.
    // With _parts first, the pack and both grids can be built from it; moving it below them would
    // make them read an unconstructed struct.
    Parts _parts;
    UiOfferView _pack;
    UiCcyOffersCollector _hard;
    UiCcyOffersCollector _soft;
    engine::rx::Subject<std::pair<EBoost, EIapProduct>> _onBuyBoost;
    engine::rx::Subject<engine::rx::Unit> _onBuyNoAds;
    engine::rx::Subject<EIapProduct> _onOfferBuy;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
