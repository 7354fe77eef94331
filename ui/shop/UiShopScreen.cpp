/*
 * Reads the skin shop's layout, cuts the item template out of it before the scene objects are
 * made, and hands that template to the collector that stamps out the items. Build does this once
 * and leaves the root inactive; the first enabling raises the loaded event, the cue for a listener
 * to fill the strip through AddSkin. CenterOn counts the items made so far, so it has to follow
 * the AddSkin calls.
 */
#include "ui/shop/UiShopScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/RecordErrors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/shop/UiShopSkinsCollector.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr const char* kScreen = "UiShopScreen";
constexpr const char* kItem = "UiSkinView";
constexpr const char* kStyle = "UiSkinViewStyle";

// Walks a path such as "window/strip/item" one name per level: "window" is matched here, then
// "strip/item" is sought among its children. The first sibling with the right name decides; a
// later one of the same name is not tried. The pointer goes into the vectors, so changing the list
// that holds the node invalidates it.
UiNodeRecord* FindNode(std::vector<UiNodeRecord>& nodes, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (UiNodeRecord& node : nodes) {
        if (node.Name != head) continue;
        return slash == std::string_view::npos ? &node : FindNode(node.Children, path.substr(slash + 1));
    }
    return nullptr;
}

// A style field without an image gives the default look: white and no sprite name.
UiSkinView::Look LookOf(const UiLayout& layout, const char* field) {
    UiSkinView::Look look;
    if (auto* image = layout.Get<engine::ui::Image>(kStyle, field)) {
        look.color = image->Color();
        look.sprite = std::string(image->SpriteName());
    }
    return look;
}

}  // namespace

// The style view is never shown as a skin: its images and texts are samples from which Build reads
// colours, sprites and strings. The field names must match the ones Build and the collector look
// up.
std::vector<UiViewSchema> UiShopScreen::Schema() {
    return {UiViewSchema{kScreen,
                         {{"close", EUiElement::Button},
                          {"scroll", EUiElement::Node},
                          {"viewport", EUiElement::Node},
                          {"content", EUiElement::Node},
                          {"item", EUiElement::Node}}},
            UiViewSchema{kItem,
                         {{"icon", EUiElement::Image},
                          {"iconButton", EUiElement::Button},
                          {"selectButton", EUiElement::Button},
                          {"buyButton", EUiElement::Button},
                          {"price", EUiElement::Text},
                          {"selectText", EUiElement::Text}}},
            UiViewSchema{kStyle,
                         {{"iconDefault", EUiElement::Image},
                          {"iconPreview", EUiElement::Image},
                          {"iconSelected", EUiElement::Image},
                          {"takeString", EUiElement::Text},
                          {"selectedString", EUiElement::Text},
                          {"disabledPrice", EUiElement::Text}}}};
}

UiShopScreen::UiShopScreen(Parts parts) : _parts(parts) {
    Configure(EScreen::Shop, true);
    if (_parts.close) _parts.close->OnClick().Subscribe([this] { PressCloseButton(); }).AddTo(_wiring);
}

UiShopScreen* UiShopScreen::Build(engine::Scene& scene) {
    engine::RecordErrors errors;
    std::optional<UiLayoutRecord> record = UiLayout::Read(kLayout, Schema(), errors);
    if (!record) {
        engine::Log::Error("Screens: {}", errors.Joined());
        return nullptr;
    }
    const std::string contentPath = record->Views.at(kScreen).at("content");
    const std::string itemPath = record->Views.at(kScreen).at("item");
    UiNodeRecord* content = FindNode(record->Nodes, contentPath);
    UiNodeRecord* item = FindNode(record->Nodes, itemPath);
    // The item must be a direct child, because the erase below searches only the strip's own
    // children.
    if (!content || !item || itemPath != contentPath + "/" + item->Name) {
        engine::Log::Error("Screens: {}.json: the item must be a child of the strip", kLayout);
        return nullptr;
    }
    // The template leaves the tree: the collector makes each item from it.
    const UiNodeRecord pattern = *item;
    // Compares with the copy's name, since `item` points into the vector being changed and is not
    // usable afterwards.
    std::erase_if(content->Children, [&](const UiNodeRecord& n) { return n.Name == pattern.Name; });
    std::map<std::string, std::string> fields;
    // Makes the paths relative to the item: with the item at "window/strip/item",
    // "window/strip/item/buy" becomes "buy". Each field must lie below the item itself.
    for (const auto& [field, path] : record->Views.at(kItem)) fields[field] = path.substr(itemPath.size() + 1);

    UiLayout layout = UiLayout::Build(scene, *record);
    UiSkinView::Style style;
    style.iconDefault = LookOf(layout, "iconDefault");
    style.iconPreview = LookOf(layout, "iconPreview");
    style.iconSelected = LookOf(layout, "iconSelected");
    if (auto* take = layout.Get<engine::ui::Text>(kStyle, "takeString")) style.takeString = take->GetText();
    if (auto* worn = layout.Get<engine::ui::Text>(kStyle, "selectedString")) style.selectedString = worn->GetText();
    if (auto* price = layout.Get<engine::ui::Text>(kStyle, "disabledPrice")) style.disabledPriceColor = price->Color();

    Parts parts;
    parts.close = layout.Get<engine::ui::Button>(kScreen, "close");
    parts.scroll = &layout.Node(kScreen, "scroll")->AddComponent<engine::ui::ScrollRect>();
    parts.scroll->SetViewport(layout.Get<engine::ui::RectTransform>(kScreen, "viewport"));
    auto* strip = layout.Get<engine::ui::RectTransform>(kScreen, "content");
    parts.scroll->SetContent(strip);
    parts.scroll->SetHorizontal(true);
    parts.scroll->SetVertical(false);
    // The collector sits on the strip's own object because it looks there for the rectangle it
    // widens.
    parts.collector =
        &strip->GetGameObject().AddComponent<UiShopSkinsCollector>(pattern, std::move(fields), style, kItemSpacing);
    auto& screen = layout.Root().AddComponent<UiShopScreen>(parts);
    layout.Root().SetActive(false);
    return &screen;
}

// The flag is set before the event, so listeners already see IsLoaded as true and the event is
// raised once however often the screen is reopened.
void UiShopScreen::OnEnable() {
    if (!_loaded) {
        _loaded = true;
        _onLoaded.OnNext({});
    }
    UiScreen::OnEnable();
}

void UiShopScreen::OnDestroy() {
    _wiring.Dispose();
    UiScreen::OnDestroy();
}

IUiSkinView* UiShopScreen::AddSkin(ESkin skin, const SkinData& data) {
    if (!_parts.collector) return nullptr;
    UiSkinView& view = _parts.collector->Create();
    view.Init(skin, data);
    return &view;
}

// Turns an item index into a scroll fraction. With 10 items and 4 per view, 6 are hidden: index 3
// gives 3/6 = 0.5, and index 8 is clamped to 6 and gives 1.
void UiShopScreen::CenterOn(int index) {
    if (!_parts.scroll || !_parts.collector) return;
    const int n = static_cast<int>(_parts.collector->Items().size());
    const int hidden = n - _parts.itemsPerRow;
    // A strip that fits its view has nowhere to go.
    const float position =
        hidden > 0 ? static_cast<float>(std::clamp(index, 0, hidden)) / static_cast<float>(hidden) : 0.0f;
    _parts.scroll->SetHorizontalNormalizedPosition(position);
}

}  // namespace game
