#include "ui/screens/UiUpgradeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/EnumNames.h"
#include "engine/ui/UiBuilder.h"
#include "ui/screens/UiUpgradeElementView.h"
#include "ui/widgets/NetButtonBase.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

const glm::vec4 kPanel{0.24f, 0.46f, 0.72f, 0.97f};
const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};
const glm::vec4 kDark{0.22f, 0.2f, 0.18f, 1.0f};
const glm::vec4 kAd{0.2f, 0.62f, 0.95f, 1.0f};
const glm::vec4 kClose{0.85f, 0.3f, 0.25f, 1.0f};

// Reference units (1080 x 1920): the panel and where its parts sit inside it.
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1560.0f;
constexpr float kMenuY = 560.0f;
constexpr float kFirstRowY = 360.0f;
constexpr float kRowStep = 220.0f;

engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}

void SetLabelColour(engine::ui::Button& button, const glm::vec4& colour, float size) {
    if (auto* label = button.GetGameObject().GetComponentInChildren<engine::ui::Text>()) {
        label->SetColor(colour);
        label->SetFontSize(size);
    }
}

struct Frame {
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Button* close = nullptr;
};

// The canvas, its dim, the panel with the title and the close button.
Frame BuildFrame(engine::Scene& scene, const std::string& name, const std::string& title) {
    using engine::ui::UiBuilder;
    Frame f;
    f.canvas = &UiBuilder::CreateCanvas(scene, name, engine::ui::Canvas::kScreensOrder);
    f.canvas->SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    engine::ui::RectTransform& root = f.canvas->Rect();
    engine::ui::Image& dim = UiBuilder::CreateImage(root, "Dim", {0.0f, 0.0f, 0.0f, 0.4f}, {1080, 1920});
    RectOf(dim).SetAnchors({0, 0}, {1, 1});
    RectOf(dim).SetSizeDelta({0, 0});
    engine::ui::Image& panel = UiBuilder::CreateImage(root, "Panel", kPanel, {kPanelWidth, kPanelHeight});
    RectOf(panel).SetAnchoredPosition({0, -40});
    f.panel = &RectOf(panel);
    engine::ui::Text& heading = UiBuilder::CreateText(*f.panel, "Title", title, 76.0f, {800, 110});
    RectOf(heading).SetAnchoredPosition({0, kPanelHeight * 0.5f - 80.0f});
    heading.SetColor(kCream);
    f.close = &UiBuilder::CreateButton(*f.panel, "CloseButton", {110, 110}, kClose, "X");
    RectOf(*f.close).SetAnchoredPosition({kPanelWidth * 0.5f - 75.0f, kPanelHeight * 0.5f - 75.0f});
    SetLabelColour(*f.close, kCream, 60.0f);
    return f;
}

// The menu buttons and one panel per tab with its rows; the saw tabs also get the cycle block.
void BuildTabs(engine::ui::RectTransform& panel, const UpgradeScreenLayout& layout, UiUpgradeTabs& tabs) {
    using engine::ui::UiBuilder;
    std::vector<EUpgradePartition> menu = layout.menu;
    if (menu.empty())
        for (const auto& tab : layout.tabs) menu.push_back(tab.partition);
    const float buttonWidth = (kPanelWidth - 40.0f) / static_cast<float>(menu.empty() ? 1 : menu.size()) - 16.0f;
    for (size_t i = 0; i < menu.size(); ++i) {
        std::string label = std::string(engine::EnumName(menu[i]));
        for (const auto& tab : layout.tabs)
            if (tab.partition == menu[i] && !tab.label.empty()) label = tab.label;
        engine::ui::Button& button = UiBuilder::CreateButton(panel, "Menu_" + std::string(engine::EnumName(menu[i])),
                                                             {buttonWidth, 110}, tabs.ActiveButtonSprite, label);
        const float x = -kPanelWidth * 0.5f + 20.0f + (buttonWidth + 16.0f) * (static_cast<float>(i) + 0.5f) + 8.0f;
        RectOf(button).SetAnchoredPosition({x, kMenuY});
        SetLabelColour(button, kDark, 44.0f);
        // The look is the sprite itself: no extra tint when it is not interactable.
        engine::ui::ColorBlock colours = button.Colors();
        colours.disabled = glm::vec4(1.0f);
        button.SetColors(colours);
        tabs.MenuButtons.push_back({menu[i], &button});
    }
    for (const auto& tab : layout.tabs) {
        UiUpgradePartition p;
        p.UpgradePartition = tab.partition;
        engine::ui::RectTransform& root = UiBuilder::CreateRect(
            panel, "Partition_" + std::string(engine::EnumName(tab.partition)), {kPanelWidth, kPanelHeight - 300.0f});
        p.Root = &root.GetGameObject();
        engine::ui::RectTransform& list = UiBuilder::CreateRect(root, "UpgradeListBlock", {kPanelWidth, 1200});
        p.UpgradeListBlock = &list.GetGameObject();
        for (size_t i = 0; i < tab.rows.size(); ++i) {
            engine::GameObject& row = UiUpgradeElementView::Build(list, tab.rows[i].type, tab.rows[i].title);
            row.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
                {0, kFirstRowY - kRowStep * static_cast<float>(i)});
        }
        if (tab.withCycle) {
            engine::ui::Image& block = UiBuilder::CreateImage(root, "UpgradeCycleBlock", kCream, {900, 700});
            RectOf(block).SetAnchoredPosition({0, 60});
            p.UpgradeCycleBlock = &block.GetGameObject();
            engine::ui::Text& done =
                UiBuilder::CreateText(RectOf(block), "Done", "All upgrades bought!", 54.0f, {820, 90});
            RectOf(done).SetAnchoredPosition({0, 230});
            done.SetColor(kDark);
            p.CycleStageText = &UiBuilder::CreateText(RectOf(block), "CycleStageText", "Stage 1", 84.0f, {820, 120});
            RectOf(*p.CycleStageText).SetAnchoredPosition({0, 100});
            p.CycleStageText->SetColor({0.24f, 0.46f, 0.72f, 1.0f});
            engine::ui::Button& next =
                UiBuilder::CreateButton(RectOf(block), "CycleButton", {620, 170}, kAd, "Next stage");
            RectOf(next).SetAnchoredPosition({0, -120});
            SetLabelColour(next, kCream, 58.0f);
            engine::ui::Image& adTag = UiBuilder::CreateImage(RectOf(next), "AdIcon", kCream, {80, 56});
            RectOf(adTag).SetAnchoredPosition({-235, 0});
            adTag.SetRaycastTarget(false);
            engine::ui::Text& ad = UiBuilder::CreateText(RectOf(adTag), "Ad", "AD", 38.0f, {80, 56});
            ad.SetColor(kAd);
            engine::ui::Image& veil =
                UiBuilder::CreateImage(RectOf(next), "DisableVeil", {0.1f, 0.1f, 0.1f, 0.45f}, {620, 170});
            veil.SetRaycastTarget(false);
            engine::ui::Image& spinner = UiBuilder::CreateImage(RectOf(next), "Preloader", kCream, {56, 56});
            RectOf(spinner).SetAnchoredPosition({240, 0});
            spinner.SetRaycastTarget(false);
            p.CycleButton =
                &next.GetGameObject().AddComponent<AdsButton>(next, &veil.GetGameObject(), &spinner.GetGameObject());
            p.UpgradeCycleBlock->SetActive(false);
        }
        tabs.Partitions.push_back(p);
    }
    tabs.Check();
}

// A locked block over a tab's list: the text says what unlocks it.
engine::GameObject* BuildLockedBlock(UiUpgradeTabs& tabs, EUpgradePartition partition, const std::string& text) {
    using engine::ui::UiBuilder;
    for (auto& p : tabs.Partitions) {
        if (p.UpgradePartition != partition) continue;
        engine::ui::RectTransform& root = *p.Root->GetComponent<engine::ui::RectTransform>();
        engine::ui::Image& block = UiBuilder::CreateImage(root, "LockedBlock", kCream, {900, 420});
        RectOf(block).SetAnchoredPosition({0, 200});
        engine::ui::Text& locked = UiBuilder::CreateText(RectOf(block), "Locked", "Locked", 84.0f, {820, 120});
        RectOf(locked).SetAnchoredPosition({0, 80});
        locked.SetColor({0.85f, 0.3f, 0.25f, 1.0f});
        engine::ui::Text& why = UiBuilder::CreateText(RectOf(block), "Why", text, 50.0f, {820, 150});
        RectOf(why).SetAnchoredPosition({0, -70});
        why.SetColor(kDark);
        block.GetGameObject().SetActive(false);
        return &block.GetGameObject();
    }
    return nullptr;
}

void SetShown(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// --- Tabs

UiUpgradePartition& UiUpgradeTabs::Find(EUpgradePartition partition) {
    for (auto& p : Partitions)
        if (p.UpgradePartition == partition) return p;
    throw std::out_of_range("no upgrade partition " + std::string(engine::EnumName(partition)));
}

void UiUpgradeTabs::Check() const {
    for (const auto& button : MenuButtons) {
        bool found = false;
        for (const auto& p : Partitions) found = found || p.UpgradePartition == button.UpgradePartition;
        if (!found)
            throw std::invalid_argument("upgrade menu button names the missing partition " +
                                        std::string(engine::EnumName(button.UpgradePartition)));
    }
}

void UiUpgradeTabs::SetMenuSelected(UIUpgradeMenuButton& button, bool selected) {
    if (!button.Button) return;
    button.Button->SetInteractable(!selected);
    button.Button->GetGameObject().GetComponent<engine::ui::Image>()->SetColor(selected ? DisabledButtonSprite
                                                                                        : ActiveButtonSprite);
}

void UiUpgradeTabs::Select(EUpgradePartition partition) {
    for (auto& p : Partitions) SetShown(p.Root, p.UpgradePartition == partition);
    for (auto& b : MenuButtons) SetMenuSelected(b, b.UpgradePartition == partition);
}

void UiUpgradeTabs::SetMaxState(bool state, EUpgradePartition partition) {
    UiUpgradePartition& p = Find(partition);
    SetShown(p.UpgradeCycleBlock, state);
    SetShown(p.UpgradeListBlock, !state);
}

// --- Upgrade screen

UiUpgradeScreen::UiUpgradeScreen(Parts parts) : _parts(std::move(parts)) {
    _parts.tabs.Check();
    for (auto& p : _parts.tabs.Partitions)
        if (p.CycleButton) p.CycleButton->OnClick().Subscribe([this] { _onNextCycle.Execute(); }).AddTo(_wiring);
    for (auto& b : _parts.tabs.MenuButtons) {
        const EUpgradePartition partition = b.UpgradePartition;
        if (b.Button) b.Button->OnClick().Subscribe([this, partition] { _onSelect.Execute(partition); }).AddTo(_wiring);
    }
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

UpgradeScreenLayout UiUpgradeScreen::DefaultLayout() {
    UpgradeScreenLayout layout;
    layout.title = "Upgrades";
    layout.tabs = {
        {EUpgradePartition::Mower,
         "Mower",
         {{EUpgrade::FarmerSawSpeed, "Saw speed"}, {EUpgrade::FarmerProngsCount, "Prongs"}},
         true},
        {EUpgradePartition::Saw,
         "Saw",
         {{EUpgrade::SawCount, "Saws"}, {EUpgrade::ProngsCount, "Prongs"}, {EUpgrade::RotationSpeed, "Spin speed"}},
         true},
        {EUpgradePartition::Truck,
         "Truck",
         {{EUpgrade::TrunkSize, "Trunk size"}, {EUpgrade::WheelCount, "Wheels"}},
         false},
        {EUpgradePartition::Trolley,
         "Trolley",
         {{EUpgrade::TrolleySpeed, "Trolley speed"}, {EUpgrade::TrolleyCapacity, "Trolley load"}},
         false},
    };
    return layout;
}

UiUpgradeScreen& UiUpgradeScreen::Build(engine::Scene& scene, const UpgradeScreenLayout& layout) {
    Frame f = BuildFrame(scene, "UiUpgradeScreen", layout.title);
    Parts parts;
    BuildTabs(*f.panel, layout, parts.tabs);
    parts.closeButton = f.close;
    parts.truckLockedBlock = BuildLockedBlock(parts.tabs, EUpgradePartition::Truck, "Drive the truck to unlock");
    parts.trolleyLockedBlock = BuildLockedBlock(parts.tabs, EUpgradePartition::Trolley, "Reach a later island");
    for (auto& p : parts.tabs.Partitions) {
        if (p.UpgradePartition == EUpgradePartition::Truck) parts.truckListBlock = p.UpgradeListBlock;
        if (p.UpgradePartition == EUpgradePartition::Trolley) parts.trolleyListBlock = p.UpgradeListBlock;
    }
    auto& screen = f.canvas->GetGameObject().AddComponent<UiUpgradeScreen>(std::move(parts));
    screen.Configure(EScreen::Upgrade, true);
    f.canvas->GetGameObject().SetActive(false);
    return screen;
}

void UiUpgradeScreen::SetMaxState(bool state, EUpgradePartition partition) {
    _parts.tabs.SetMaxState(state, partition);
}

void UiUpgradeScreen::SetCycleStage(int value, EUpgradePartition partition) {
    UiUpgradePartition& p = _parts.tabs.Find(partition);
    if (p.CycleStageText) p.CycleStageText->SetText("Stage " + std::to_string(value));
}

void UiUpgradeScreen::SetMaxCycleState(bool /*isActive*/, EUpgradePartition partition, bool isAdAvailable, bool isMax) {
    UiUpgradePartition& p = _parts.tabs.Find(partition);
    if (!p.CycleButton) return;
    p.CycleButton->SetAdAvailability(isAdAvailable);
    p.CycleButton->GetGameObject().SetActive(!isMax);
}

void UiUpgradeScreen::SetTrolleyUpgradeState(bool state) {
    SetShown(_parts.trolleyListBlock, state);
    SetShown(_parts.trolleyLockedBlock, !state);
}

void UiUpgradeScreen::SetTrukcUpgradeState(bool state) {
    SetShown(_parts.truckListBlock, state);
    SetShown(_parts.truckLockedBlock, !state);
}

void UiUpgradeScreen::SelectPartition(EUpgradePartition partition) {
    _parts.tabs.Select(partition);
}

void UiUpgradeScreen::SetMenuActive(bool state, EUpgradePartition partition) {
    for (auto& b : _parts.tabs.MenuButtons) _parts.tabs.SetMenuSelected(b, b.UpgradePartition == partition || !state);
}

// --- Farm-upgrade screen

UiFarmUpgradeScreen::UiFarmUpgradeScreen(Parts parts) : _parts(std::move(parts)) {
    _parts.tabs.Check();
    for (auto& b : _parts.tabs.MenuButtons) {
        const EUpgradePartition partition = b.UpgradePartition;
        if (b.Button) b.Button->OnClick().Subscribe([this, partition] { SelectPartition(partition); }).AddTo(_wiring);
    }
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

UpgradeScreenLayout UiFarmUpgradeScreen::DefaultLayout() {
    UpgradeScreenLayout layout;
    layout.title = "Farm Upgrades";
    layout.tabs = {
        {EUpgradePartition::Animals,
         "Animals",
         {{EUpgrade::HenhouseCapacity, "Henhouse size"},
          {EUpgrade::HenhouseChickenAmount, "Chickens"},
          {EUpgrade::BarnCapacity, "Barn size"},
          {EUpgrade::BarnCowAmount, "Cows"}},
         false},
        {EUpgradePartition::Staff,
         "Staff",
         {{EUpgrade::EmployeeSpeed, "Worker speed"},
          {EUpgrade::EmployeeCapacity, "Worker load"},
          {EUpgrade::EmployeeCount, "Workers"},
          {EUpgrade::FarmerBackpackCapacity, "Backpack"}},
         false},
        {EUpgradePartition::FarmBuildings, "Buildings", {{EUpgrade::HayloftCapacity, "Hayloft size"}}, false},
    };
    return layout;
}

UiFarmUpgradeScreen& UiFarmUpgradeScreen::Build(engine::Scene& scene, const UpgradeScreenLayout& layout) {
    Frame f = BuildFrame(scene, "UiFarmUpgradeScreen", layout.title);
    Parts parts;
    BuildTabs(*f.panel, layout, parts.tabs);
    parts.closeButton = f.close;
    auto& screen = f.canvas->GetGameObject().AddComponent<UiFarmUpgradeScreen>(std::move(parts));
    screen.Configure(EScreen::FarmUpgrade, true);
    f.canvas->GetGameObject().SetActive(false);
    if (!layout.tabs.empty()) screen.SelectPartition(layout.tabs.front().partition);
    return screen;
}

void UiFarmUpgradeScreen::SetMaxState(bool state, EUpgradePartition partition) {
    _parts.tabs.SetMaxState(state, partition);
}

void UiFarmUpgradeScreen::SelectPartition(EUpgradePartition partition) {
    _parts.tabs.Select(partition);
    _onSelect.Execute(partition);
}

}  // namespace game
