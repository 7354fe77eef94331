#pragma once
// The world map (assets/ui/map_screen.json): a scrolling list of one tile per island of the
// world, island 1 at the top, with a close button. The file holds one tile; Build puts a copy
// of it in each island's place, each with its own small context (MapIslandInstaller), so the
// tiles are the first children of the list, in island order.

#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "ui/map/IUiMapScreen.h"
#include "ui/screens/UiScreen.h"
#include "ui/widgets/UiLayout.h"

#include <optional>
#include <vector>

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class ScrollRect;
}  // namespace engine::ui

namespace game {

class MapIslandView;

class UiMapScreen final : public UiScreen, public IUiMapScreen {
public:
    using Interfaces = engine::di::Interfaces<IUiMapScreen>;

    static constexpr const char* kLayout = "map_screen";
    // The room between two tiles of the list, reference units.
    static constexpr float kTileSpacing = 24.0f;

    static std::vector<UiViewSchema> Schema();

    struct Parts {
        engine::ui::Button* close = nullptr;
        engine::ui::ScrollRect* scroll = nullptr;
        engine::ui::RectTransform* viewport = nullptr;
        engine::ui::RectTransform* content = nullptr;
        std::vector<MapIslandView*> tiles;
    };

    explicit UiMapScreen(Parts parts);
    // The screen with `islands` tiles; null (with a log line) when the file is bad.
    static UiMapScreen* Build(engine::Scene& scene, int islands);

    engine::rx::ReactiveCommand<>& OnClose() override { return UiScreen::OnClose(); }
    engine::rx::ReactiveCommand<>& OnShow() override { return UiScreen::OnShow(); }
    EScreen Screen() const override { return UiScreen::Screen(); }
    void ShowHide(bool show) override { UiScreen::ShowHide(show); }
    void ScrollToIsland(const engine::ui::RectTransform& anchor) override;

    const Parts& GetParts() const { return _parts; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Parts _parts;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
