#pragma once
// One skin of the shop: its icon on a button that previews it, the buy button with the price in
// gems, and the take button that puts on an owned skin. The looks of the icon button and the
// take button's two texts are the designer's, from the shop's file.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/shop/IUiSkinView.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class UiSkinView final : public engine::Component, public IUiSkinView {
public:
    using Interfaces = engine::di::Interfaces<IUiSkinView>;

    struct Look {
        glm::vec4 color{1.0f};
        std::string sprite;  // empty: the flat colour
    };
    // The designer's data, the same for every item.
    struct Style {
        Look iconDefault, iconPreview, iconSelected;
        std::string takeString = "Take";
        std::string selectedString = "Selected";
        glm::vec4 disabledPriceColor{0.6f, 0.6f, 0.6f, 1.0f};
    };
    struct Parts {
        engine::ui::Image* icon = nullptr;
        engine::ui::Button* iconButton = nullptr;
        engine::ui::Button* selectButton = nullptr;
        engine::ui::Button* buyButton = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Text* selectText = nullptr;
    };

    UiSkinView(Parts parts, Style style);

    engine::rx::Observable<engine::rx::Unit> OnIconTap() const override { return _onIconTap.AsObservable(); }
    engine::rx::Observable<engine::rx::Unit> OnBuy() const override { return _onBuy.AsObservable(); }
    engine::rx::Observable<engine::rx::Unit> OnSelect() const override { return _onSelect.AsObservable(); }
    EShopItemState State() const override { return _state; }
    ESkin Skin() const override { return _skin; }
    void Init(ESkin skin, const SkinData& data) override;
    void SetPrice(int price) override;
    void SetState(EShopItemState state) override;
    void SetBuyButtonActive(bool on) override;
    void SetPreviewState(bool on) override;

    const Parts& GetParts() const { return _parts; }
    const Style& GetStyle() const { return _style; }

private:
    void Apply(const Look& look);

    Parts _parts;
    Style _style;
    EShopItemState _state = EShopItemState::None;
    ESkin _skin = ESkin::None;
    engine::rx::Subject<engine::rx::Unit> _onIconTap;
    engine::rx::Subject<engine::rx::Unit> _onBuy;
    engine::rx::Subject<engine::rx::Unit> _onSelect;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
