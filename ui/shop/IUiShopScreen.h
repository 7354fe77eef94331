#pragma once
// The skin shop screen as its controller drives it.

#include "core/config/ESkin.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IUiSkinView;
struct SkinData;

class IUiShopScreen {
public:
    virtual ~IUiShopScreen() = default;
    // Once, when the screen first comes alive.
    virtual engine::rx::Observable<engine::rx::Unit> OnLoaded() const = 0;
    // A new item after the others, made from the item template.
    virtual IUiSkinView* AddSkin(ESkin skin, const SkinData& data) = 0;
    // Scrolls the strip so the item at `index` is in view.
    virtual void CenterOn(int index) = 0;
};

}  // namespace game
