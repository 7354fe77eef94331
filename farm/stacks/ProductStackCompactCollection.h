#pragma once
// Packs goods of different box sizes into a fixed grid of unit cells (x rows, y layers upwards,
// z columns). A goods takes the first cell, in layer/row/column order, where its whole box fits;
// removing one lets the later goods drop into the space it freed, keeping their order.

#include "farm/stacks/IProductStackCollection.h"

#include "engine/rx/ReactiveProperty.h"

#include <glm/vec3.hpp>

#include <map>
#include <optional>

namespace game {

class ProductStackCompactCollection final : public IProductStackCollection {
public:
    static constexpr const char* kTooSmall = "Backpack stack is too small! Need to increase size!";

    ProductStackCompactCollection(std::map<EGoods, glm::ivec3> goodsUnitSize, glm::ivec3 backpackSize,
                                  glm::vec3 unitSize);

    int Count() const override { return static_cast<int>(_goods.size()); }
    int GetGoodsCount(EGoods type) const override;
    const engine::rx::ReadOnlyReactiveProperty<int>& LayersCount() const override { return _layersCount; }
    engine::rx::ReactiveCommand<>& OnRebuild() override { return _onRebuild; }
    std::vector<Goods*> GetLayerContent(int index, EGoods& type) const override;
    bool Push(Goods& goods) override;
    Goods* Pop() override;
    Goods* Pop(EGoods type) override;
    void Clear() override;

    // The base cell of the entry at `index` (arrival order).
    glm::ivec3 PositionAt(int index) const { return _goods[index].Position; }
    bool IsBusy(glm::ivec3 cell) const { return _busy[Linear(cell)]; }

private:
    struct BackpackGoods {
        glm::ivec3 Position;
        Goods* Item;
    };

    int Linear(glm::ivec3 c) const { return c.y * _layerArea + c.x * _size.z + c.z; }
    glm::ivec3 BoxOf(const Goods& goods) const;
    bool Fits(glm::ivec3 p, glm::ivec3 box) const;
    void Mark(glm::ivec3 p, glm::ivec3 box, bool busy);
    std::optional<glm::ivec3> Find(glm::ivec3 box, glm::ivec3 start) const;
    void Place(BackpackGoods& entry, glm::ivec3 p);
    Goods* RemoveAt(int index);
    void UpdateLayers();

    std::map<EGoods, glm::ivec3> _goodsUnitSize;
    glm::ivec3 _size;
    glm::vec3 _unitSize;
    int _layerArea;
    std::vector<bool> _busy;  // _unitsBuisyState, flattened by Linear
    std::vector<BackpackGoods> _goods;
    engine::rx::ReactiveProperty<int> _layersCount{0};
    engine::rx::ReactiveCommand<> _onRebuild;
};

}  // namespace game
