/*
 * Lays money packs out as a stack of layers and animates packs that fly onto it. Load places a
 * pooled pack at once, while LoadVisual adds one to _content only when its jump ends. Unload takes
 * from the back of _content and hands the pack to the caller, whereas ResetHeap returns packs to
 * the pool. The spacing comes from the pack size measured in Construct, which must run before any
 * slot is computed.
 */
#include "farm/money/MoneyHeapView.h"

#include "core/config/FarmConfig.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tweens.h"
#include "farm/layout/RendererBounds.h"

#include <glm/common.hpp>

namespace game {

namespace {
const glm::vec3 kHiddenSpawn{0.0f, -10.0f, 0.0f};
}

void MoneyHeapView::Configure(glm::ivec2 baseSizeInt) {
    // At least 1 on each axis, since SlotPosition divides by both the width and the area.
    _baseSizeInt = glm::max(baseSizeInt, glm::ivec2(1));
}

void MoneyHeapView::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<FarmConfig>(), resolver.Resolve<Money::Pool>());
}

void MoneyHeapView::Construct(std::shared_ptr<const FarmConfig> config, std::shared_ptr<Money::Pool> pool) {
    _config = std::move(config);
    _pool = std::move(pool);
    // Copies the base size, so Configure has to come before Construct for this value to match it.
    _sizeInt = glm::ivec3(_baseSizeInt.x, 0, _baseSizeInt.y);
    // Every pack comes from the same template: measuring one spawned pack measures the template.
    Money& probe = _pool->Spawn(kHiddenSpawn);
    _modelSize = RendererBoundsSize(probe.GetGameObject());
    _pool->Despawn(probe);
}

// Fills a row along -z, then the next row along -x, then a new layer upwards. With a base of 2 by
// 3, slot 9 is in layer 1 with remainder 3, so it lies one pack along -x, one up and one along -z.
glm::vec3 MoneyHeapView::SlotPosition(int i) const {
    const int x = _baseSizeInt.x;
    const int area = x * _baseSizeInt.y;
    const int layer = i / area;
    const int r = i % area;
    const glm::vec3& m = _modelSize;
    return {-m.x * static_cast<float>(r / x), m.y * static_cast<float>(layer), -m.z * static_cast<float>(r % x)};
}

void MoneyHeapView::Place(Money& money, int slot) {
    engine::Transform& t = money.GetTransform();
    // The parent is set first because the values below are local to it. Scale and rotation are
    // reset so a pack lies straight however it arrived.
    t.SetParent(&GetTransform(), false);
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalPosition(SlotPosition(slot));
}

void MoneyHeapView::Load() {
    Money& money = _pool->Spawn(kHiddenSpawn);
    _content.emplace_back(&money);
    Place(money, static_cast<int>(_content.size()) - 1);
}

void MoneyHeapView::LoadVisual(Money& money, int slot, std::function<void()> landed) {
    // The target is worked out once in world space; Place sets the exact local slot on landing,
    // even if the heap has moved meanwhile.
    glm::vec3 target = GetTransform().TransformPoint(SlotPosition(slot));
    auto jump =
        engine::tween::DoJump(money.GetTransform(), target, _config->MoneyTweenHeight, 1, _config->MoneyTweenDuration);
    jump->SetEase(engine::tween::EEase::Linear);
    // Either the view or the pack may be gone when the jump ends, so both are held as Refs and
    // looked up again then.
    engine::Ref<MoneyHeapView> self(this);
    engine::Ref<Money> item(&money);
    jump->OnComplete([self, item, slot, landed = std::move(landed)] {
        MoneyHeapView* view = self.Get();
        Money* m = item.Get();
        if (view && m) {
            view->_content.push_back(item);
            view->Place(*m, slot);
        }
        // Called even if the view or pack is gone, so the caller can still close its count for
        // this flight.
        if (landed) landed();
    });
}

Money* MoneyHeapView::Unload() {
    // Entries whose pack no longer exists are discarded on the way to the last one that does.
    while (!_content.empty()) {
        Money* m = _content.back().Get();
        _content.pop_back();
        if (m) return m;
    }
    return nullptr;
}

void MoneyHeapView::ResetHeap() {
    while (!_content.empty()) {
        Money* m = _content.back().Get();
        _content.pop_back();
        if (m) _pool->Despawn(*m);
    }
}

}  // namespace game
