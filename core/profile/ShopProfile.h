#pragma once
// Skin ownership and the skin lent to the player. Ownership is stored as a list of pairs;
// the map is rebuilt from them after a read, so a skin without a pair reads as not owned.

#include "core/config/ESkin.h"
#include "engine/rx/ReactiveCommand.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

struct SkinPurchasedPair {
    ESkin Skin = ESkin::None;
    bool IsPurchased = false;
};

class ShopProfile {
public:
    ShopProfile();

    // Fires with the skin when a skin is bought; not stored.
    std::shared_ptr<engine::rx::ReactiveCommand<ESkin>> SkinPurchasedEvent =
        std::make_shared<engine::rx::ReactiveCommand<ESkin>>();
    std::map<ESkin, bool> SkinPurchased;
    ESkin TempSkin = ESkin::None;  // lent by the wallet's borrow operation

    bool IsSkinPurchased(ESkin skin) const;
    // Owns the skin, announces it, and ends the loan if it was the lent skin.
    void PurchaseSkin(ESkin skin);
    void GiveSkinTemporary(ESkin skin);
    void ReturnTempSkin();

    // Storage hooks around a write and after a read.
    void OnBeforeSerialize();
    void OnAfterDeserialize();
    std::vector<SkinPurchasedPair>& StoredSkinsInfo() { return _skinsInfo; }
    const std::vector<SkinPurchasedPair>& StoredSkinsInfo() const { return _skinsInfo; }

private:
    std::vector<SkinPurchasedPair> _skinsInfo;
};

}  // namespace game
