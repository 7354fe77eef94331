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

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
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

// What a tabbed upgrade screen holds: its tabs in menu order, each with its rows.
struct UpgradeTabLayout {
    struct Row {
        EUpgrade type = EUpgrade::None;
        std::string title;
    };
    EUpgradePartition partition = EUpgradePartition::None;
    std::string label;
    std::vector<Row> rows;
    bool withCycle = false;  // the saw tabs carry the upgrade cycle
};
struct UpgradeScreenLayout {
    std::string title;
    std::vector<UpgradeTabLayout> tabs;
    // Menu buttons by partition, in order; empty: one per tab.
    std::vector<EUpgradePartition> menu;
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

    // The shipped tabs: Mower, Saw, Truck, Trolley.
    static UpgradeScreenLayout DefaultLayout();
    // The screen's canvas under a new root object, inactive; a layout error throws.
    static UiUpgradeScreen& Build(engine::Scene& scene, const UpgradeScreenLayout& layout);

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

    // The shipped tabs: Animals, Staff, FarmBuildings.
    static UpgradeScreenLayout DefaultLayout();
    static UiFarmUpgradeScreen& Build(engine::Scene& scene, const UpgradeScreenLayout& layout);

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
