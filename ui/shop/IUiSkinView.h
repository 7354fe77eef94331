#pragma once
// One item of the skin shop as its controller drives it.

#include "core/config/ConfigTypes.h"
#include "core/config/EShopItemState.h"
#include "core/config/ESkin.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

// What a new item is made with.
struct SkinData {
    int Price = 0;
    SpriteName Icon;
    EShopItemState State = EShopItemState::None;  // not read when the item is made
};

class IUiSkinView {
public:
    virtual ~IUiSkinView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnIconTap() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnSelect() const = 0;
    virtual EShopItemState State() const = 0;
    virtual ESkin Skin() const = 0;
    virtual void Init(ESkin skin, const SkinData& data) = 0;
    virtual void SetPrice(int price) = 0;
    virtual void SetState(EShopItemState state) = 0;
    virtual void SetBuyButtonActive(bool on) = 0;
    virtual void SetPreviewState(bool on) = 0;
};

}  // namespace game
