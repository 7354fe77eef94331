/*
 * Builds the two tabbed upgrade screens from layout records and then switches their tabs, blocks
 * and buttons. Read loads a screen's layout and the row template, Compose checks both and copies
 * the template into each row's place, UiLayout::Build makes the objects, and Bind collects
 * pointers to them for the screen component. The steps depend on that order, since Bind looks for
 * row parts at paths that Compose created. Node names tie everything together: they are parsed
 * into partition and upgrade ids. A menu press on the upgrade screen only announces the chosen
 * tab, while the farm screen also shows it.
 */
#include "ui/screens/UiUpgradeScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/RecordErrors.h"
#include "engine/text/EnumNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/UiUpgradeElementView.h"
#include "ui/widgets/NetButtonBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

namespace {

// Follows a path one name at a time: for "a/b/c" it matches "a" in this list, then searches that
// node's children for "b/c". The first node with the right name decides, so a later sibling of the
// same name is not tried. Null when a step has no match.
const UiNodeRecord* FindRecord(const std::vector<UiNodeRecord>& nodes, std::string_view path) {
    const size_t slash = path.find('/');
    // Without a slash the length is npos, which takes the whole path as the last name.
    const std::string_view head = path.substr(0, slash);
    for (const UiNodeRecord& node : nodes) {
        if (node.Name != head) continue;
        if (slash == std::string_view::npos) return &node;
        return FindRecord(node.Children, path.substr(slash + 1));
    }
    return nullptr;
}

UiNodeRecord* FindRecord(std::vector<UiNodeRecord>& nodes, std::string_view path) {
    // Reuses the const search; casting const away is allowed because the caller's nodes are
    // themselves mutable.
    return const_cast<UiNodeRecord*>(FindRecord(static_cast<const std::vector<UiNodeRecord>&>(nodes), path));
}

const UiNodeRecord* Child(const UiNodeRecord& node, std::string_view name) {
    for (const UiNodeRecord& child : node.Children)
        if (child.Name == name) return &child;
    return nullptr;
}

// The node path a layout gives for a view's field. A missing view or field gives an empty string,
// which FindRecord then looks up as an empty node name, so callers need only one null test after
// the search.
std::string FieldPath(const UiLayoutRecord& layout, const std::string& view, const std::string& field) {
    auto v = layout.Views.find(view);
    if (v == layout.Views.end()) return {};
    auto f = v->second.find(field);
    return f == v->second.end() ? std::string() : f->second;
}

template <typename E>
bool NamesValue(std::string_view name, E& out) {
    // None is refused even where it parses as a defined name, because a tab or row must stand for
    // a real value.
    return engine::TryParseDefinedEnum(name, out) && out != E::None;
}

constexpr const char* kRowView = "UiUpgradeElementView";
constexpr const char* kRowLayout = "upgrade_element";

void SetShown(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

// --- Tabs

UiUpgradePartition& UiUpgradeTabs::Find(EUpgradePartition partition) {
    // The result points into the Partitions vector, so it lasts only until that vector changes.
    for (auto& p : Partitions)
        if (p.UpgradePartition == partition) return p;
    throw std::out_of_range("no upgrade partition " + std::string(engine::EnumName(partition)));
}

// Works in one direction only: each button needs a partition, but a partition without a button
// passes, as it can still be selected from code.
void UiUpgradeTabs::Check() const {
    for (const auto& button : MenuButtons) {
        bool found = false;
        for (const auto& p : Partitions) found = found || p.UpgradePartition == button.UpgradePartition;
        if (!found)
            throw std::invalid_argument("upgrade menu button names the missing partition " +
                                        std::string(engine::EnumName(button.UpgradePartition)));
    }
}

std::optional<UpgradeScreenRecord> UiUpgradeTabs::Read(std::string_view screen, const UiViewSchema& schema,
                                                       const std::vector<EUpgradePartition>& required,
                                                       engine::RecordErrors& errors) {
    // Both files are read before either result is tested, so one run can report the errors of
    // both.
    std::optional<UiLayoutRecord> layout = UiLayout::Read(screen, {schema}, errors);
    std::optional<UiLayoutRecord> row = UiLayout::Read(kRowLayout, {UiUpgradeElementView::Schema()}, errors);
    if (!layout || !row) return std::nullopt;
    return Compose(*layout, engine::Assets::Shared().PathOf("ui", screen).string(), schema, required, *row, errors);
}

std::optional<UpgradeScreenRecord> UiUpgradeTabs::Compose(const UiLayoutRecord& screen, std::string_view file,
                                                          const UiViewSchema& schema,
                                                          const std::vector<EUpgradePartition>& required,
                                                          const UiLayoutRecord& row, engine::RecordErrors& errors) {
    // The caller's errors may already hold entries, so success is judged by whether the count
    // grew, not by whether it is zero. With 2 entries on entry, 2 at the end means the record is
    // good.
    const size_t before = errors.Count();
    const std::string menuPath = FieldPath(screen, schema.view, "menu");
    const std::string partitionsPath = FieldPath(screen, schema.view, "partitions");
    const UiNodeRecord* menu = FindRecord(screen.Nodes, menuPath);
    const UiNodeRecord* partitions = FindRecord(screen.Nodes, partitionsPath);
    // The checks below walk the children of both nodes, so nothing more can be tested without
    // them.
    if (!menu || !partitions) {
        errors.Add(file, "Views." + schema.view, "needs its menu and partitions nodes");
        return std::nullopt;
    }
    std::vector<EUpgradePartition> present;
    for (const UiNodeRecord& p : partitions->Children) {
        const std::string at = partitionsPath + "/" + p.Name;
        EUpgradePartition id{};
        // A tab with a bad name stays out of present and its contents are not checked, which
        // leaves one error for it instead of a chain of them.
        if (!NamesValue(p.Name, id)) {
            errors.Add(file, at, fmt::format("'{}' is not an upgrade partition", p.Name));
            continue;
        }
        present.push_back(id);
        const UiNodeRecord* list = Child(p, "UpgradeListBlock");
        if (!list) errors.Add(file, at, "a partition needs its UpgradeListBlock");
        if (list)
            for (const UiNodeRecord& place : list->Children) {
                // The parsed value is only a test here; Bind parses the name again when it
                // attaches the row.
                EUpgrade type{};
                if (!NamesValue(place.Name, type))
                    errors.Add(file, at + "/UpgradeListBlock/" + place.Name,
                               fmt::format("'{}' is not an upgrade", place.Name));
            }
        // The cycle block and both nodes in it may be absent. Only a node that is there but lacks
        // its Text or Button is an error.
        if (const UiNodeRecord* cycle = Child(p, "UpgradeCycleBlock")) {
            const UiNodeRecord* stage = Child(*cycle, "CycleStageText");
            if (stage && !stage->Text) errors.Add(file, at + "/UpgradeCycleBlock/CycleStageText", "needs a Text");
            const UiNodeRecord* button = Child(*cycle, "CycleButton");
            if (button && !button->Button) errors.Add(file, at + "/UpgradeCycleBlock/CycleButton", "needs a Button");
        }
    }
    auto has = [&](EUpgradePartition id) { return std::find(present.begin(), present.end(), id) != present.end(); };
    for (const UiNodeRecord& m : menu->Children) {
        const std::string at = menuPath + "/" + m.Name;
        EUpgradePartition id{};
        // A name that does not parse is reported once and not looked up as a partition. The Button
        // test below is separate, so one node can give two errors.
        if (!NamesValue(m.Name, id))
            errors.Add(file, at, fmt::format("'{}' is not an upgrade partition", m.Name));
        else if (!has(id))
            errors.Add(file, at, fmt::format("menu button names the missing partition {}", m.Name));
        if (!m.Button) errors.Add(file, at, "a menu button needs a Button");
    }
    // Tabs that code selects by id must exist even if no menu button leads to them.
    for (EUpgradePartition id : required)
        if (!has(id))
            errors.Add(file, partitionsPath,
                       fmt::format("the screen needs the partition {}", std::string(engine::EnumName(id))));
    // Still matters when required is empty, as for the farm screen, which shows its first tab when
    // built.
    if (present.empty()) errors.Add(file, partitionsPath, "the screen needs a partition");
    // Only the first root is copied into the places below, so a second one would be lost without
    // notice.
    if (row.Nodes.size() != 1) errors.Add(kRowLayout, "Nodes", "the row template holds one root node");
    // Returns only now, so that a single run lists the problems of the whole screen.
    if (errors.Count() != before) return std::nullopt;

    UpgradeScreenRecord out;
    // Rows go into a copy; the screen record passed in stays without them.
    out.layout = screen;
    auto v = row.Views.find(kRowView);
    if (v != row.Views.end()) out.rowFields = v->second;
    // Searched again because the earlier pointer leads into the caller's record. It cannot be null
    // here, as the same path was found in the record this one was copied from.
    UiNodeRecord* parts = FindRecord(out.layout.Nodes, partitionsPath);
    for (UiNodeRecord& p : parts->Children)
        for (UiNodeRecord& list : p.Children) {
            if (list.Name != "UpgradeListBlock") continue;
            // The row under the place's own children, so a place's title shows over it.
            for (UiNodeRecord& place : list.Children) place.Children.insert(place.Children.begin(), row.Nodes.front());
        }
    return out;
}

// Walks the record to learn which names exist and asks the layout for the object at each path. It
// also adds components to those objects, so it should run once for each built layout.
UiUpgradeTabs UiUpgradeTabs::Bind(const UiLayout& layout, const UpgradeScreenRecord& record, const std::string& view) {
    UiUpgradeTabs tabs;
    const std::string menuPath = FieldPath(record.layout, view, "menu");
    const std::string partitionsPath = FieldPath(record.layout, view, "partitions");
    const UiNodeRecord* menu = FindRecord(record.layout.Nodes, menuPath);
    const UiNodeRecord* partitions = FindRecord(record.layout.Nodes, partitionsPath);
    // With either node missing the tabs stay empty, and Select then has nothing to change.
    if (!menu || !partitions) return tabs;
    for (const UiNodeRecord& p : partitions->Children) {
        const std::string at = partitionsPath + "/" + p.Name;
        UiUpgradePartition part;
        // The result is not tested because Compose has already refused tab names that do not
        // parse.
        engine::TryParseDefinedEnum(p.Name, part.UpgradePartition);
        part.Root = layout.Find(at);
        part.UpgradeListBlock = layout.Find(at + "/UpgradeListBlock");
        part.UpgradeCycleBlock = layout.Find(at + "/UpgradeCycleBlock");
        if (engine::GameObject* stage = layout.Find(at + "/UpgradeCycleBlock/CycleStageText"))
            part.CycleStageText = stage->GetComponent<engine::ui::Text>();
        const std::string cycle = at + "/UpgradeCycleBlock/CycleButton";
        // The ad button wraps the plain Button on the same object. Without that node or its
        // Button, CycleButton stays null and the screen skips it.
        if (engine::GameObject* next = layout.Find(cycle))
            if (auto* button = next->GetComponent<engine::ui::Button>())
                part.CycleButton = &next->AddComponent<AdsButton>(*button, layout.Find(cycle + "/DisableVeil"),
                                                                  layout.Find(cycle + "/Preloader"));
        if (const UiNodeRecord* list = Child(p, "UpgradeListBlock"))
            for (const UiNodeRecord& place : list->Children) {
                const std::string placePath = at + "/UpgradeListBlock/" + place.Name;
                engine::GameObject* element = layout.Find(placePath);
                EUpgrade type{};
                if (!element || !engine::TryParseDefinedEnum(place.Name, type)) continue;
                // Maps a field of the row view to an object. Field paths start at the row
                // template, so they are put after the place: a field at "Row/Price" is looked up
                // at placePath + "/Row/Price". A field the template does not list gives null.
                UiUpgradeElementView::Attach(*element, type, [&](const std::string& field) -> engine::GameObject* {
                    auto f = record.rowFields.find(field);
                    return f == record.rowFields.end() ? nullptr : layout.Find(placePath + "/" + f->second);
                });
            }
        tabs.Partitions.push_back(part);
    }
    for (const UiNodeRecord& m : menu->Children) {
        UIUpgradeMenuButton b;
        engine::TryParseDefinedEnum(m.Name, b.UpgradePartition);
        engine::GameObject* node = layout.Find(menuPath + "/" + m.Name);
        b.Button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        if (b.Button) {
            // The look is the sprite itself: no extra tint when it is not interactable.
            engine::ui::ColorBlock colours = b.Button->Colors();
            colours.disabled = glm::vec4(1.0f);
            b.Button->SetColors(colours);
            // One colour serves all menu buttons: each button with an Image overwrites it, so the
            // last one in the menu decides. With no Image the default from the class stays.
            if (auto* image = node->GetComponent<engine::ui::Image>()) tabs.ActiveButtonSprite = image->Color();
        }
        // Added even when Button is null, so its partition still takes part in Check;
        // SetMenuSelected skips such an entry.
        tabs.MenuButtons.push_back(b);
    }
    return tabs;
}

void UiUpgradeTabs::SetMenuSelected(UIUpgradeMenuButton& button, bool selected) {
    if (!button.Button) return;
    button.Button->SetInteractable(!selected);
    button.Button->GetGameObject().GetComponent<engine::ui::Image>()->SetColor(selected ? DisabledButtonSprite
                                                                                        : ActiveButtonSprite);
}

// Sets each tab and button anew, so the previous choice need not be remembered. Unlike Find it
// does not throw: an id that no tab has hides all the tabs.
void UiUpgradeTabs::Select(EUpgradePartition partition) {
    for (auto& p : Partitions) SetShown(p.Root, p.UpgradePartition == partition);
    for (auto& b : MenuButtons) SetMenuSelected(b, b.UpgradePartition == partition);
}

// Shows the cycle block in place of the rows, or the rows in place of the cycle block. Find throws
// for an unknown partition; in a tab without a cycle block, true only hides the rows.
void UiUpgradeTabs::SetMaxState(bool state, EUpgradePartition partition) {
    UiUpgradePartition& p = Find(partition);
    SetShown(p.UpgradeCycleBlock, state);
    SetShown(p.UpgradeListBlock, !state);
}

// --- Upgrade screen

UiUpgradeScreen::UiUpgradeScreen(Parts parts) : _parts(std::move(parts)) {
    // Comes first, so a bad set of tabs throws before any button is wired.
    _parts.tabs.Check();
    // The cycle buttons of all tabs share one event, which does not say which tab was pressed.
    for (auto& p : _parts.tabs.Partitions)
        if (p.CycleButton) p.CycleButton->OnClick().Subscribe([this] { _onNextCycle.Execute(); }).AddTo(_wiring);
    for (auto& b : _parts.tabs.MenuButtons) {
        const EUpgradePartition partition = b.UpgradePartition;
        // Only passes the id on. The visible tab changes when SelectPartition is called.
        if (b.Button) b.Button->OnClick().Subscribe([this, partition] { _onSelect.Execute(partition); }).AddTo(_wiring);
    }
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

// Field names and the kind of element each one stands for. Build, Compose and Bind look fields up
// by these same strings, so a renamed field has to change there too.
UiViewSchema UiUpgradeScreen::Schema() {
    return {"UiUpgradeScreen",
            {{"close", EUiElement::Button},
             {"menu", EUiElement::Node},
             {"partitions", EUiElement::Node},
             {"truckListBlock", EUiElement::Node},
             {"truckLockedBlock", EUiElement::Node},
             {"trolleyListBlock", EUiElement::Node},
             {"trolleyLockedBlock", EUiElement::Node}}};
}

std::optional<UpgradeScreenRecord> UiUpgradeScreen::Read(engine::RecordErrors& errors) {
    // The controller selects the saw tab, the mower's for the walking mower.
    return UiUpgradeTabs::Read(kLayout, Schema(), {EUpgradePartition::Mower, EUpgradePartition::Saw}, errors);
}

UiUpgradeScreen* UiUpgradeScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UpgradeScreenRecord> record = Read(errors);
    if (!record) {
        engine::Log::Error("Upgrade screen: {}", errors.Joined());
        return nullptr;
    }
    return &Build(scene, *record);
}

UiUpgradeScreen& UiUpgradeScreen::Build(engine::Scene& scene, const UpgradeScreenRecord& record) {
    UiLayout layout = UiLayout::Build(scene, record.layout);
    const std::string v = Schema().view;
    Parts parts;
    // Bind needs the built objects, and the screen's constructor checks and wires the bound tabs,
    // so the layout, the tabs and the component come in this order.
    parts.tabs = UiUpgradeTabs::Bind(layout, record, v);
    parts.closeButton = layout.Get<engine::ui::Button>(v, "close");
    parts.truckListBlock = layout.Node(v, "truckListBlock");
    parts.truckLockedBlock = layout.Node(v, "truckLockedBlock");
    parts.trolleyListBlock = layout.Node(v, "trolleyListBlock");
    parts.trolleyLockedBlock = layout.Node(v, "trolleyLockedBlock");
    auto& screen = layout.Root().AddComponent<UiUpgradeScreen>(std::move(parts));
    screen.Configure(EScreen::Upgrade, true);
    layout.Root().SetActive(false);
    return screen;
}

void UiUpgradeScreen::SetMaxState(bool state, EUpgradePartition partition) {
    _parts.tabs.SetMaxState(state, partition);
}

// A value of 3 shows "Stage 3". A tab without the text is left alone, but an unknown partition
// throws.
void UiUpgradeScreen::SetCycleStage(int value, EUpgradePartition partition) {
    UiUpgradePartition& p = _parts.tabs.Find(partition);
    if (p.CycleStageText) p.CycleStageText->SetText("Stage " + std::to_string(value));
}

void UiUpgradeScreen::SetMaxCycleState(bool /*isActive*/, EUpgradePartition partition, bool isAdAvailable, bool isMax) {
    UiUpgradePartition& p = _parts.tabs.Find(partition);
    if (!p.CycleButton) return;
    // Ad availability is passed on even when the next line hides the button at the maximum.
    p.CycleButton->SetAdAvailability(isAdAvailable);
    p.CycleButton->GetGameObject().SetActive(!isMax);
}

// The list and its locked block are always set to opposite states; a block the layout lacks is
// skipped.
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
    // With state true only the given partition's button looks selected. With state false the
    // condition holds for each button, so the whole menu stops reacting. The tabs themselves do
    // not change.
    for (auto& b : _parts.tabs.MenuButtons) _parts.tabs.SetMenuSelected(b, b.UpgradePartition == partition || !state);
}

// --- Farm-upgrade screen

UiFarmUpgradeScreen::UiFarmUpgradeScreen(Parts parts) : _parts(std::move(parts)) {
    _parts.tabs.Check();
    for (auto& b : _parts.tabs.MenuButtons) {
        const EUpgradePartition partition = b.UpgradePartition;
        // A press takes the same path as a call from code, so both show the tab and raise the
        // event.
        if (b.Button) b.Button->OnClick().Subscribe([this, partition] { SelectPartition(partition); }).AddTo(_wiring);
    }
    if (_parts.closeButton) _parts.closeButton->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

UiViewSchema UiFarmUpgradeScreen::Schema() {
    return {"UiFarmUpgradeScreen",
            {{"close", EUiElement::Button}, {"menu", EUiElement::Node}, {"partitions", EUiElement::Node}}};
}

std::optional<UpgradeScreenRecord> UiFarmUpgradeScreen::Read(engine::RecordErrors& errors) {
    // No tab is required by name; Compose still demands at least one.
    return UiUpgradeTabs::Read(kLayout, Schema(), {}, errors);
}

UiFarmUpgradeScreen* UiFarmUpgradeScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UpgradeScreenRecord> record = Read(errors);
    if (!record) {
        engine::Log::Error("Farm upgrade screen: {}", errors.Joined());
        return nullptr;
    }
    return &Build(scene, *record);
}

UiFarmUpgradeScreen& UiFarmUpgradeScreen::Build(engine::Scene& scene, const UpgradeScreenRecord& record) {
    UiLayout layout = UiLayout::Build(scene, record.layout);
    const std::string v = Schema().view;
    Parts parts;
    parts.tabs = UiUpgradeTabs::Bind(layout, record, v);
    parts.closeButton = layout.Get<engine::ui::Button>(v, "close");
    auto& screen = layout.Root().AddComponent<UiFarmUpgradeScreen>(std::move(parts));
    screen.Configure(EScreen::FarmUpgrade, true);
    layout.Root().SetActive(false);
    // Opens the first tab in layout order. This runs before the caller gets the screen, so the
    // caller cannot have subscribed to OnSelectPartition yet and must read the starting tab
    // another way. The test guards front() against a record without tabs.
    if (!screen.GetParts().tabs.Partitions.empty())
        screen.SelectPartition(screen.GetParts().tabs.Partitions.front().UpgradePartition);
    return screen;
}

void UiFarmUpgradeScreen::SetMaxState(bool state, EUpgradePartition partition) {
    _parts.tabs.SetMaxState(state, partition);
}

void UiFarmUpgradeScreen::SelectPartition(EUpgradePartition partition) {
    // The tab is shown first, so listeners to the event already find it active.
    _parts.tabs.Select(partition);
    _onSelect.Execute(partition);
}

}  // namespace game
