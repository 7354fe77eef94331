/*
 * Keeps two views of the backpack in step: the list of goods in arrival order, and a flat busy
 * grid in which a goods marks each cell of its box. A push searches the grid for the first fitting
 * cell. A removal frees the box and searches again for the goods that arrived later. Each change
 * ends by recomputing the published layer count, and goods are held by plain pointer.
 */
#include "farm/stacks/ProductStackCompactCollection.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "farm/goods/Goods.h"

#include <algorithm>

namespace game {

// The initialisers rely on the declared member order: the clamped size comes first, then the layer
// area and the grid made from it. A negative dimension becomes 0, which leaves an empty grid where
// no push succeeds.
ProductStackCompactCollection::ProductStackCompactCollection(std::map<EGoods, glm::ivec3> goodsUnitSize,
                                                             glm::ivec3 backpackSize, glm::vec3 unitSize)
    : _goodsUnitSize(std::move(goodsUnitSize)),
      _size(glm::max(backpackSize, glm::ivec3(0))),
      _unitSize(unitSize),
      _layerArea(_size.x * _size.z),
      _busy(static_cast<size_t>(_size.x) * _size.y * _size.z, false) {}

int ProductStackCompactCollection::GetGoodsCount(EGoods type) const {
    return static_cast<int>(
        std::count_if(_goods.begin(), _goods.end(), [type](const BackpackGoods& e) { return e.Item->Type() == type; }));
}

glm::ivec3 ProductStackCompactCollection::BoxOf(const Goods& goods) const {
    auto it = _goodsUnitSize.find(goods.Type());
    if (it == _goodsUnitSize.end()) {
        engine::Log::Warning("Backpack has no box size for goods {}; it takes one cell",
                             static_cast<int>(goods.Type()));
        return glm::ivec3(1);
    }
    // A configured size below one cell is raised to 1, so a goods always occupies at least its
    // base cell.
    return glm::max(it->second, glm::ivec3(1));
}

// Only the upper bounds are tested; `p` must not be negative, which holds for cells produced by
// Find.
bool ProductStackCompactCollection::Fits(glm::ivec3 p, glm::ivec3 s) const {
    if (p.x + s.x > _size.x || p.y + s.y > _size.y || p.z + s.z > _size.z) return false;
    for (int y = p.y; y < p.y + s.y; ++y)
        for (int x = p.x; x < p.x + s.x; ++x)
            for (int z = p.z; z < p.z + s.z; ++z)
                if (_busy[Linear({x, y, z})]) return false;
    return true;
}

void ProductStackCompactCollection::Mark(glm::ivec3 p, glm::ivec3 s, bool busy) {
    for (int y = p.y; y < p.y + s.y; ++y)
        for (int x = p.x; x < p.x + s.x; ++x)
            for (int z = p.z; z < p.z + s.z; ++z) _busy[Linear({x, y, z})] = busy;
}

std::optional<glm::ivec3> ProductStackCompactCollection::Find(glm::ivec3 box, glm::ivec3 start) const {
    const int total = static_cast<int>(_busy.size());
    // Visiting order is the linear index: layer, then row, then column.
    for (int n = Linear(start); n < total; ++n) {
        if (_busy[n]) continue;
        // Inverts Linear. With size (2, 3, 4) a layer has 8 cells, so n = 23 gives x = 7 / 4 = 1,
        // y = 23 / 8 = 2, z = 23 % 4 = 3, and back 2 * 8 + 1 * 4 + 3 = 23.
        const glm::ivec3 p{(n % _layerArea) / _size.z, n / _layerArea, n % _size.z};
        if (Fits(p, box)) return p;
    }
    return std::nullopt;
}

void ProductStackCompactCollection::Place(BackpackGoods& entry, glm::ivec3 p) {
    entry.Position = p;
    Mark(p, BoxOf(*entry.Item), true);
    // The layer's height comes from the joint layer the goods is parented to.
    entry.Item->GetTransform().SetLocalPosition({_unitSize.x * p.x, 0.0f, _unitSize.z * p.z});
}

bool ProductStackCompactCollection::Push(Goods& goods) {
    auto p = _layerArea > 0 ? Find(BoxOf(goods), glm::ivec3(0)) : std::nullopt;
    if (!p) {
        engine::Log::Error("{}", kTooSmall);
        return false;
    }
    _goods.push_back({*p, &goods});
    Place(_goods.back(), *p);
    UpdateLayers();
    return true;
}

Goods* ProductStackCompactCollection::Pop() {
    if (_goods.empty()) return nullptr;
    return RemoveAt(static_cast<int>(_goods.size()) - 1);
}

Goods* ProductStackCompactCollection::Pop(EGoods type) {
    for (int i = static_cast<int>(_goods.size()) - 1; i >= 0; --i)
        if (_goods[i].Item->Type() == type) return RemoveAt(i);
    return nullptr;
}

Goods* ProductStackCompactCollection::RemoveAt(int k) {
    // Copied by value because the erase below shifts the later entries over this one.
    const BackpackGoods removed = _goods[k];
    Mark(removed.Position, BoxOf(*removed.Item), false);
    _goods.erase(_goods.begin() + k);

    // Re-place the later entries from the freed cell. With mixed box sizes a later entry may find
    // no cell from there on; then every later entry keeps the cell it had.
    const std::vector<bool> before = _busy;
    std::vector<glm::ivec3> former;
    // All later goods are lifted before the search, so each can use cells that it or another one
    // held. For the newest goods this loop is empty and nothing is rebuilt.
    for (size_t i = k; i < _goods.size(); ++i) {
        former.push_back(_goods[i].Position);
        Mark(_goods[i].Position, BoxOf(*_goods[i].Item), false);
    }
    bool ok = true;
    std::vector<glm::ivec3> placed;
    for (size_t i = k; i < _goods.size() && ok; ++i) {
        const glm::ivec3 box = BoxOf(*_goods[i].Item);
        auto p = Find(box, removed.Position);
        if (!p) {
            ok = false;
            break;
        }
        // Marked during the trial so that the next goods cannot choose the same cells; transforms
        // stay untouched until every goods has a cell.
        Mark(*p, box, true);
        placed.push_back(*p);
    }
    if (ok) {
        for (size_t i = k; i < _goods.size(); ++i) {
            Place(_goods[i], placed[i - k]);
            _onRebuild.Execute();
        }
    } else {
        engine::Log::Warning("Backpack could not re-pack after a removal; the goods keep their cells");
        _busy = before;
        for (size_t i = k; i < _goods.size(); ++i) _goods[i].Position = former[i - k];
    }
    UpdateLayers();
    return removed.Item;
}

// Layers may mix types, so `type` is always None here. A box two layers high is listed only on the
// layer of its base.
std::vector<Goods*> ProductStackCompactCollection::GetLayerContent(int index, EGoods& type) const {
    type = EGoods::None;
    std::vector<Goods*> out;
    for (const auto& e : _goods)
        if (e.Position.y == index) out.push_back(e.Item);
    return out;
}

void ProductStackCompactCollection::Clear() {
    _goods.clear();
    _busy.assign(_busy.size(), false);
    UpdateLayers();
}

// Counts up to the highest base cell, not the top of a box: a lone goods two cells high on layer 0
// gives 1.
void ProductStackCompactCollection::UpdateLayers() {
    int layers = 0;
    for (const auto& e : _goods) layers = std::max(layers, e.Position.y + 1);
    _layersCount.SetValue(layers);
}

}  // namespace game
