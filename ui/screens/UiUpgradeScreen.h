#pragma once
// The upgrade and farm-upgrade screens: tabs of upgrade rows chosen by a row of menu buttons. A
// selected menu button is not interactable and shows the disabled look. The upgrade screen's saw
// tab gives way to the cycle block ("Stage {0}" and the next-cycle ad button) when its cycle is
// bought out; its truck and trolley tabs show locked blocks until unlocked.

#include "core/config/EUpgrade.h"
#include "core/config/EUpgradePartition.h"
#include "engine/rx/ReactiveCommand.h"
#include "ui/screens/IUiUpgradeScreen.h"
#include "ui/screens/UiScreen.h"
#include "ui/widgets/UiLayout.h"

#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RecordErrors;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class AdsButton;

struct UiUpgradePartition {
    EUpgradePartition UpgradePartition = EUpgradePartition::None;
    AdsButton* CycleButton = nullptr;  // optional
    engine::GameObject* Root = nullptr;
    engine::GameObject* UpgradeListBlock = nullptr;
    engine::GameObject* UpgradeCycleBlock = nullptr;  // optional
    engine::ui::Text* CycleStageText = nullptr;       // optional
};

struct UIUpgradeMenuButton {
    EUpgradePartition UpgradePartition = EUpgradePartition::None;
    engine::ui::Button* Button = nullptr;
};

// What a tabbed upgrade screen is built from (assets/ui/upgrade_screen.json and
// farm_upgrade_screen.json): the screen's checked layout with the row template
// (assets/ui/upgrade_element.json) put into every row's place, and where the row's parts lie below
// a row's place.
//
// The screen's view names two nodes by convention: "menu", whose children are the menu buttons,
// and "partitions", whose children are the tabs; each is named after its `EUpgradePartition`. A tab
// holds "UpgradeListBlock" with one place per row, named after its `EUpgrade` (the place's own
// children, such as its "Title", stay over the row), and may hold "UpgradeCycleBlock" with
// "CycleStageText" and "CycleButton" ("DisableVeil" and "Preloader" below it).
struct UpgradeScreenRecord {
    UiLayoutRecord layout;
    std::map<std::string, std::string> rowFields;
};

// Partitions and menu buttons shared by both screens.
class UiUpgradeTabs {
public:
    std::vector<UiUpgradePartition> Partitions;
    std::vector<UIUpgradeMenuButton> MenuButtons;
    glm::vec4 ActiveButtonSprite{0.98f, 0.74f, 0.16f, 1.0f};
    glm::vec4 DisabledButtonSprite{0.55f, 0.5f, 0.42f, 1.0f};

    // The first partition with the id; std::out_of_range when there is none.
    UiUpgradePartition& Find(EUpgradePartition partition);
    void Select(EUpgradePartition partition);
    void SetMaxState(bool state, EUpgradePartition partition);
    void SetMenuSelected(UIUpgradeMenuButton& button, bool selected);
    // A menu button naming a partition the screen lacks: std::invalid_argument.
    void Check() const;

    // Reads and checks the screen's file and the row template, then puts a row into each place;
    // nullopt with errors naming the file and the node when something is wrong. `required` are
    // the tabs the screen's controller selects.
    static std::optional<UpgradeScreenRecord> Read(std::string_view screen, const UiViewSchema& schema,
                                                   const std::vector<EUpgradePartition>& required,
                                                   engine::RecordErrors& errors);
    // The same on records already read and checked against their views (`file` names the screen).
    static std::optional<UpgradeScreenRecord> Compose(const UiLayoutRecord& screen, std::string_view file,
                                                      const UiViewSchema& schema,
                                                      const std::vector<EUpgradePartition>& required,
                                                      const UiLayoutRecord& row, engine::RecordErrors& errors);
    // The tabs of a built screen: menu buttons, tabs and their cycle buttons, and on each row's
    // place its view and installer.
    static UiUpgradeTabs Bind(const UiLayout& layout, const UpgradeScreenRecord& record, const std::string& view);
};

class UiUpgradeScreen final : public UiScreen, public IUiUpgradeScreen {
public:
    struct Parts {
        UiUpgradeTabs tabs;
        engine::GameObject* trolleyListBlock = nullptr;
        engine::GameObject* trolleyLockedBlock = nullptr;
        engine::GameObject* truckListBlock = nullptr;
        engine::GameObject* truckLockedBlock = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };

    explicit UiUpgradeScreen(Parts parts);

    static constexpr const char* kLayout = "upgrade_screen";
    static UiViewSchema Schema();
    // The shipped file with its rows; nullopt with errors when it is bad.
    static std::optional<UpgradeScreenRecord> Read(engine::RecordErrors& errors);
    // The screen's canvas, inactive; null with the errors logged when the file is bad.
    static UiUpgradeScreen* Build(engine::Scene& scene);
    static UiUpgradeScreen& Build(engine::Scene& scene, const UpgradeScreenRecord& record);

    engine::rx::Observable<engine::rx::Unit> OnNextCycle() const override { return _onNextCycle; }
    engine::rx::Observable<EUpgradePartition> OnSelectPartition() const override { return _onSelect; }
    void SetMaxState(bool state, EUpgradePartition partition) override;
    void SetCycleStage(int value, EUpgradePartition partition) override;
    void SetMaxCycleState(bool isActive, EUpgradePartition partition, bool isAdAvailable, bool isMax) override;
    void SetTrolleyUpgradeState(bool state) override;
    void SetTrukcUpgradeState(bool state) override;
    void SelectPartition(EUpgradePartition partition) override;
    void SetMenuActive(bool state, EUpgradePartition partition) override;
    IUiScreen& View() override { return *this; }

    Parts& GetParts() { return _parts; }

private:
    Parts _parts;
    engine::rx::ReactiveCommand<engine::rx::Unit> _onNextCycle;
    engine::rx::ReactiveCommand<EUpgradePartition> _onSelect;
    engine::rx::CompositeDisposable _wiring;
};

class UiFarmUpgradeScreen final : public UiScreen, public IUiFarmUpgradeScreen {
public:
    struct Parts {
        UiUpgradeTabs tabs;
        engine::ui::Button* closeButton = nullptr;
    };

    explicit UiFarmUpgradeScreen(Parts parts);

    static constexpr const char* kLayout = "farm_upgrade_screen";
    static UiViewSchema Schema();
    static std::optional<UpgradeScreenRecord> Read(engine::RecordErrors& errors);
    // The screen's canvas, inactive, on its first tab; null with the errors logged when bad.
    static UiFarmUpgradeScreen* Build(engine::Scene& scene);
    static UiFarmUpgradeScreen& Build(engine::Scene& scene, const UpgradeScreenRecord& record);

    engine::rx::Observable<EUpgradePartition> OnSelectPartition() const override { return _onSelect; }
    void SetMaxState(bool state, EUpgradePartition partition) override;
    void SelectPartition(EUpgradePartition partition) override;
    IUiScreen& View() override { return *this; }

    Parts& GetParts() { return _parts; }

private:
    Parts _parts;
    engine::rx::ReactiveCommand<EUpgradePartition> _onSelect;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
