#pragma once
// The popup pack offer (assets/ui/popup_offer.json): what the pack holds, the buy button with the
// current price and its busy shade, and for the discount a label with the full price crossed out.

#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/store/IUiPopupOfferScreen.h"
#include "ui/widgets/UiLayout.h"

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UiPopupOfferScreen final : public UiScreen, public IUiPopupOfferScreen {
public:
    using Interfaces = engine::di::Interfaces<IUiPopupOfferScreen>;
    static constexpr const char* kLayout = "popup_offer";
    static UiViewSchema Schema();

    struct Parts {
        engine::ui::Button* buyButton = nullptr;
        engine::ui::Text* fullPriceText = nullptr;
        engine::ui::Text* currentPriceText = nullptr;
        engine::GameObject* discount = nullptr;
        engine::GameObject* shade = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };
    explicit UiPopupOfferScreen(Parts parts);
    static UiPopupOfferScreen* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _onBuy; }
    void SetFullPriceString(const std::string& text) override;
    void SetCurrentPriceString(const std::string& text) override;
    void SetDiscountActive(bool state) override;
    void SetOfferHandlingState(bool state) override;
    IUiScreen& View() override { return *this; }

    const Parts& GetParts() const { return _parts; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Parts _parts;
    engine::rx::Subject<engine::rx::Unit> _onBuy;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
