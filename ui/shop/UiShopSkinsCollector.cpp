/*
 * Clones the item template once per skin, places the copy on the strip, widens the strip to fit
 * and finds the copy's widgets by their relative paths. The number of items already made sets the
 * next one's name and place, so the order of the Create calls is the order on screen.
 */
#include "ui/shop/UiShopSkinsCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

UiShopSkinsCollector::UiShopSkinsCollector(UiNodeRecord item, std::map<std::string, std::string> fields,
                                           UiSkinView::Style style, float spacing)
    : _item(std::move(item)), _fields(std::move(fields)), _style(std::move(style)), _spacing(spacing) {}

// Follows the path one child name at a time: "bar/buy" goes to "bar", then to "buy". Null for an
// unknown field or when a step has no such child.
engine::GameObject* UiShopSkinsCollector::Field(engine::GameObject& item, const std::string& field) const {
    auto f = _fields.find(field);
    if (f == _fields.end()) return nullptr;
    engine::GameObject* node = &item;
    std::string_view rest = f->second;
    while (node && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : node->GetTransform().Children())
            if (child->GetGameObject().Name() == part) next = &child->GetGameObject();
        node = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return node;
}

UiSkinView& UiShopSkinsCollector::Create() {
    auto* strip = GetGameObject().GetComponent<engine::ui::RectTransform>();
    UiNodeRecord record = _item;
    const int index = static_cast<int>(_items.size());
    record.Name = fmt::format("Item{}", index + 1);
    // Half a width in, so that a centred item starts at the strip's edge. With items 200 wide and
    // a spacing of 20, the step is 220 and the first two sit at x 100 and 320.
    record.Position = {_item.Size.x * 0.5f + static_cast<float>(index) * Step(), _item.Position.y};
    engine::GameObject& item = UiLayout::BuildNodeUnder(*strip, record);
    // No gap after the last item: two items of that size need 2 * 220 - 20 = 420.
    const float width = static_cast<float>(index + 1) * Step() - _spacing;
    strip->SetSizeDelta({width, strip->SizeDelta().y});

    UiSkinView::Parts parts;
    // A missing node or component gives null, which the view accepts for each of its parts.
    auto get = [&]<typename T>(const char* field) -> T* {
        engine::GameObject* node = Field(item, field);
        return node ? node->GetComponent<T>() : nullptr;
    };
    parts.icon = get.template operator()<engine::ui::Image>("icon");
    parts.iconButton = get.template operator()<engine::ui::Button>("iconButton");
    parts.selectButton = get.template operator()<engine::ui::Button>("selectButton");
    parts.buyButton = get.template operator()<engine::ui::Button>("buyButton");
    parts.price = get.template operator()<engine::ui::Text>("price");
    parts.selectText = get.template operator()<engine::ui::Text>("selectText");
    UiSkinView& view = item.AddComponent<UiSkinView>(parts, _style);
    _items.push_back(&view);
    return view;
}

}  // namespace game
