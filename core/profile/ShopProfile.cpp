/*
 * Keeps skin ownership in a map that is flattened to a list before a write and rebuilt after a
 * read; the loan is a separate field that ownership checks ignore.
 */
#include "core/profile/ShopProfile.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/logging/ILogger.h"

#include <fmt/format.h>

namespace game {

ShopProfile::ShopProfile() {
    for (const auto& entry : engine::EnumNames<ESkin>::Entries) {
        // None means "no loan" in TempSkin, so it gets no ownership entry.
        if (entry.value == ESkin::None) continue;
        SkinPurchased[entry.value] = entry.value == ESkin::Default;
    }
}

bool ShopProfile::IsSkinPurchased(ESkin skin) const {
    auto it = SkinPurchased.find(skin);
    return it != SkinPurchased.end() && it->second;
}

void ShopProfile::PurchaseSkin(ESkin skin) {
    SkinPurchased[skin] = true;
    if (SkinPurchasedEvent) SkinPurchasedEvent->Execute(skin);
    // A loan of any other skin goes on.
    if (skin == TempSkin) ReturnTempSkin();
}

void ShopProfile::GiveSkinTemporary(ESkin skin) {
    sdk::Quorlane::Logger().LogInfo(fmt::format("[Offers] give temp {0}", engine::EnumName(skin)));
    TempSkin = skin;
}

void ShopProfile::ReturnTempSkin() {
    sdk::Quorlane::Logger().LogInfo("[Offers] ReturnSkin");
    TempSkin = ESkin::None;
}

void ShopProfile::OnBeforeSerialize() {
    _skinsInfo.clear();
    for (const auto& [skin, purchased] : SkinPurchased) _skinsInfo.push_back({skin, purchased});
}

void ShopProfile::OnAfterDeserialize() {
    // The command is replaced, so subscriptions made before the read do not carry over to the new
    // one.
    SkinPurchasedEvent = std::make_shared<engine::rx::ReactiveCommand<ESkin>>();
    SkinPurchased.clear();
    for (const auto& pair : _skinsInfo) SkinPurchased[pair.Skin] = pair.IsPurchased;
}

}  // namespace game
