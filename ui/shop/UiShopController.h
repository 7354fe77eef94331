#pragma once
// The skin shop: makes one item per skin in the designer's order when the screen first loads,
// keeps them showing what is owned, worn and affordable, buys a skin for gems (it is worn at
// once), previews one on the vehicle from its icon, puts on an owned one with the take button,
// and puts the worn skin back on the vehicle when the shop closes. The navigator opens the
// screen itself from the shop building's zone.

#include "core/config/ESkin.h"
#include "core/config/SkinsConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class Buildings;
class GameProfile;
class IGameController;
class IHeroSkins;
class IUiShopScreen;
class IUiSkinView;

class UiShopController final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IUiShopScreen> screen;
        std::shared_ptr<IHeroSkins> hero;  // may be null: nothing to preview on
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<GameProfile> profile;
        SkinsConfig skins;
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;  // may be null
    };

    explicit UiShopController(engine::di::Resolver& resolver);
    // Without its screen, the wallet, the profile, the buildings or the navigator it does nothing.
    explicit UiShopController(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;
    bool HasShop() const;

    // The items in shop order.
    const std::vector<IUiSkinView*>& Items() const { return _items; }

private:
    void BuildItems();
    void RefreshAll(ESkin preview);
    void Buy(ESkin skin);
    void Preview(ESkin skin);
    void Take(ESkin skin);
    int Price(ESkin skin) const;

    Deps _d;
    IUiScreen* _screen = nullptr;
    std::vector<IUiSkinView*> _items;
};

}  // namespace game
