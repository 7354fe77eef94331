#pragma once
// The booster and trolley popups on the popups canvas, high on the screen so the joystick below
// stays usable (walking off the pick-up or out of the station closes them): the offer, a free
// group with the take button, and a paid group with the rewarded-ad and the gem buy buttons.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "ui/screens/IUiBoostScreen.h"
#include "ui/screens/UiScreen.h"

#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// What both popups are made of.
struct UiOfferPopupParts {
    engine::GameObject* freeGroup = nullptr;
    engine::GameObject* paidGroup = nullptr;
    engine::ui::Button* takeButton = nullptr;
    AdsButton* adButton = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Text* priceText = nullptr;
    engine::ui::Button* closeButton = nullptr;
    glm::vec4 priceColour{1.0f};
    glm::vec4 disabledPriceColour{0.62f, 0.62f, 0.62f, 1.0f};
    // Booster only.
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* iconGlyph = nullptr;
    engine::ui::Text* name = nullptr;
};

// Shared look and behaviour of the two popups.
class UiOfferPopup {
public:
    explicit UiOfferPopup(UiOfferPopupParts parts) : _parts(parts) {}

    void Wire(UiScreen& screen);
    void SetFreeState(bool free);
    void SetBuyButtonActive(bool on);
    void SetPrice(int price);
    engine::rx::Observable<engine::rx::Unit> OnAds() const;

    const UiOfferPopupParts& Parts() const { return _parts; }
    engine::rx::ReactiveCommand<engine::rx::Unit> onTake;
    engine::rx::ReactiveCommand<engine::rx::Unit> onBuy;

private:
    UiOfferPopupParts _parts;
    engine::rx::CompositeDisposable _wiring;
};

class UiBoostScreen final : public UiScreen, public IUiBoostScreen {
public:
    explicit UiBoostScreen(UiOfferPopupParts parts) : _popup(parts) { _popup.Wire(*this); }
    static UiBoostScreen& Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnTake() const override { return _popup.onTake; }
    engine::rx::Observable<engine::rx::Unit> OnAds() const override { return _popup.OnAds(); }
    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _popup.onBuy; }
    void SetBoosterIcon(const SpriteName& sprite) override;
    void SetBoosterName(const std::string& name) override;
    void SetFreeState(bool free) override { _popup.SetFreeState(free); }
    void SetBuyButtonActive(bool on) override { _popup.SetBuyButtonActive(on); }
    void SetPrice(int price) override { _popup.SetPrice(price); }
    IUiScreen& View() override { return *this; }

    const UiOfferPopupParts& Parts() const { return _popup.Parts(); }

private:
    UiOfferPopup _popup;
};

class UiTrolleyScreen final : public UiScreen, public IUiTrolleyScreen {
public:
    explicit UiTrolleyScreen(UiOfferPopupParts parts) : _popup(parts) { _popup.Wire(*this); }
    static UiTrolleyScreen& Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnTake() const override { return _popup.onTake; }
    engine::rx::Observable<engine::rx::Unit> OnAds() const override { return _popup.OnAds(); }
    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _popup.onBuy; }
    AdsButton* AdButton() override { return _popup.Parts().adButton; }
    void SetFreeState(bool free) override { _popup.SetFreeState(free); }
    void SetBuyButtonActive(bool on) override { _popup.SetBuyButtonActive(on); }
    void SetPrice(int price) override { _popup.SetPrice(price); }
    IUiScreen& View() override { return *this; }

    const UiOfferPopupParts& Parts() const { return _popup.Parts(); }

private:
    UiOfferPopup _popup;
};

}  // namespace game
