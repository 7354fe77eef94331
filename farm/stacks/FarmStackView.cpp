/*
 * Lays goods out in rows and layers under the pile's transform and animates those that fly in.
 * Configure must precede Construct, which measures one goods of the configured type; slot
 * positions depend on both. _content holds only standing goods, bottom to top, so one in flight
 * cannot be unloaded until its jump completes. Loads and unloads then call RelocateLast to keep an
 * unfinished row centred, if that is enabled.
 */
#include "farm/stacks/FarmStackView.h"

#include "core/config/FarmConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tweens.h"
#include "farm/goods/Goods.h"
#include "farm/goods/IGoodsSpawner.h"

#include <glm/common.hpp>

#include <algorithm>

namespace game {

namespace {
const glm::vec3 kHiddenSpawn{0.0f, -10.0f, 0.0f};
}

void FarmStackView::Configure(glm::ivec2 baseSizeInt, EGoods type, glm::vec3 offset, glm::vec3 verticalOffset,
                              bool alignCenterByX) {
    // The layout needs at least one slot on each axis.
    _baseSizeInt = glm::max(baseSizeInt, glm::ivec2(1));
    _type = type;
    _offset = offset;
    _verticalOffset = verticalOffset;
    _alignCenterByX = alignCenterByX;
}

void FarmStackView::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<FarmConfig>(), resolver.Resolve<IGoodsSpawner>());
}

void FarmStackView::Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<IGoodsSpawner> spawner) {
    _config = std::move(config);
    _spawner = std::move(spawner);
    _sizeInt = glm::ivec3(_baseSizeInt.x, 0, _baseSizeInt.y);
    Goods& probe = _spawner->Spawn(kHiddenSpawn, _type);
    _modelSize = probe.Size();
    _spawner->Despawn(probe);
    // Half the step between neighbours in a row. It needs _modelSize, so it comes after the probe.
    if (_alignCenterByX && _baseSizeInt.x > 1) _halfIntervalItemPosition = (SlotPosition(1) - SlotPosition(0)) * 0.5f;
}

glm::vec3 FarmStackView::SlotPosition(int i) const {
    const int x = _baseSizeInt.x;
    const int area = x * _baseSizeInt.y;
    // Integer division picks the layer, then the row and the place in it. On a 2 by 3 base, slot 9
    // gives layer 1 and r 3, hence row 1, place 1.
    const int layer = i / area;
    const int r = i % area;
    const float a = static_cast<float>(r / x);
    const float b = static_cast<float>(r % x);
    const glm::vec3& m = _modelSize;
    return {-(_offset.x + m.x) * a, m.y * static_cast<float>(layer) + _verticalOffset.x * a + _verticalOffset.z * b,
            -(_offset.z + m.z) * b};
}

Goods* FarmStackView::ContentAt(std::size_t i) const {
    return i < _content.size() ? _content[i].Get() : nullptr;
}

void FarmStackView::Place(Goods& goods, int slot) {
    engine::Transform& t = goods.GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalPosition(SlotPosition(slot));
}

void FarmStackView::RelocateLast() {
    const int n = static_cast<int>(_content.size());
    const int x = _baseSizeInt.x;
    const int p = n % x;
    // The tail reaches past the open row, up to RelocateReserveCount goods, because a row that has
    // just filled must lose the shift it had while incomplete.
    const int s = n - std::max(std::min(n, RelocateReserveCount), p);
    for (int i = s; i < n; ++i) {
        Goods* g = _content[static_cast<std::size_t>(i)].Get();
        if (!g) continue;
        glm::vec3 pos = SlotPosition(i);
        // Each missing place moves the row by half a step: one goods in a row of three moves two
        // halves, into the middle.
        if (_alignCenterByX && i >= n - p) pos += _halfIntervalItemPosition * static_cast<float>(x - p);
        g->GetTransform().SetLocalPosition(pos);
    }
}

void FarmStackView::Load() {
    Load(_spawner->Spawn(kHiddenSpawn, _type));
}

void FarmStackView::Load(Goods& goods) {
    _content.emplace_back(&goods);
    Place(goods, static_cast<int>(_content.size()) - 1);
    RelocateLast();
}

void FarmStackView::LoadVisual(Goods& goods, int slot, std::function<void()> landed) {
    glm::vec3 target = GetTransform().TransformPoint(SlotPosition(slot));
    auto jump = engine::tween::DoJump(goods.GetTransform(), target, _config->BackpackTweenHeight, 1,
                                      _config->BackpackTweenDuration);
    jump->SetEase(engine::tween::EEase::Linear);
    // The pile or the goods may be gone before the jump ends, so the callback holds references it
    // can test.
    engine::Ref<FarmStackView> self(this);
    engine::Ref<Goods> item(&goods);
    jump->OnComplete([self, item, slot, landed = std::move(landed)] {
        FarmStackView* view = self.Get();
        Goods* g = item.Get();
        if (view && g) {
            view->_content.push_back(item);
            view->Place(*g, slot);
            view->RelocateLast();
        }
        // Runs even when nothing could be placed, so the controller can still release its reserved
        // slot.
        if (landed) landed();
    });
}

Goods* FarmStackView::Unload() {
    while (!_content.empty()) {
        Goods* g = _content.back().Get();
        _content.pop_back();
        // Entries whose goods no longer exist are dropped on the way to the first live one.
        if (g) {
            RelocateLast();
            return g;
        }
    }
    return nullptr;
}

float FarmStackView::GetHeight() const {
    const int n = static_cast<int>(_content.size());
    if (n == 0) return 0.0f;
    Goods* top = _content.back().Get();
    if (!top) return 0.0f;
    const int area = _baseSizeInt.x * _baseSizeInt.y;
    // A started layer counts as whole: 7 goods on an area of 6 make 2 layers.
    const int layers = n / area + (n % area != 0 ? 1 : 0);
    return top->Size().y * static_cast<float>(layers);
}

void FarmStackView::ResetStack() {
    while (!_content.empty()) {
        Goods* g = _content.back().Get();
        _content.pop_back();
        if (g && _spawner) _spawner->Despawn(*g);
    }
}

}  // namespace game
