#pragma once
// Makes the shop's items from the item template of the shop's file, side by side on the strip,
// and keeps them in the order made.

#include "engine/core/Component.h"
#include "ui/shop/UiSkinView.h"
#include "ui/widgets/UiLayout.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class UiShopSkinsCollector final : public engine::Component {
public:
    // `item`: the template record; `fields`: each item field's path below the item.
    UiShopSkinsCollector(UiNodeRecord item, std::map<std::string, std::string> fields, UiSkinView::Style style,
                         float spacing);

    UiSkinView& Create();
    const std::vector<UiSkinView*>& Items() const { return _items; }
    // The room one item takes on the strip.
    float Step() const { return _item.Size.x + _spacing; }

private:
    engine::GameObject* Field(engine::GameObject& item, const std::string& field) const;

    UiNodeRecord _item;
    std::map<std::string, std::string> _fields;
    UiSkinView::Style _style;
    float _spacing;
    std::vector<UiSkinView*> _items;
};

}  // namespace game
