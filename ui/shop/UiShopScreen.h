#pragma once
// The skin shop (assets/ui/shop_screen.json): a strip of skins scrolling sideways, a few per
// view, with a close button. Its items are made when it first opens (OnLoaded), by the
// collector on the strip, from the file's item template.

#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/shop/IUiShopScreen.h"
#include "ui/widgets/UiLayout.h"

#include <vector>

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class ScrollRect;
}  // namespace engine::ui

namespace game {

class UiShopSkinsCollector;

class UiShopScreen final : public UiScreen, public IUiShopScreen {
public:
    using Interfaces = engine::di::Interfaces<IUiShopScreen>;

    static constexpr const char* kLayout = "shop_screen";
    static constexpr int kItemsPerRow = 4;
    static constexpr float kItemSpacing = 20.0f;

    static std::vector<UiViewSchema> Schema();

    struct Parts {
        engine::ui::Button* close = nullptr;
        engine::ui::ScrollRect* scroll = nullptr;
        UiShopSkinsCollector* collector = nullptr;
        int itemsPerRow = kItemsPerRow;
    };

    explicit UiShopScreen(Parts parts);
    // Null (with a log line) when the file is bad.
    static UiShopScreen* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnLoaded() const override { return _onLoaded.AsObservable(); }
    IUiSkinView* AddSkin(ESkin skin, const SkinData& data) override;
    void CenterOn(int index) override;

    const Parts& GetParts() const { return _parts; }
    bool IsLoaded() const { return _loaded; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Parts _parts;
    bool _loaded = false;
    engine::rx::Subject<engine::rx::Unit> _onLoaded;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
