/*
 * Places the counter sign over the hay pile.
 */
#include "farm/hayloft/HayloftView.h"

#include "engine/core/Transform.h"

namespace game {

void HayloftView::Configure(engine::Ref<engine::Transform> counter, float counterVerticalOffset) {
    _counter = counter;
    _counterVerticalOffcet = counterVerticalOffset;
}

void HayloftView::SetCounterHeight(float value) {
    engine::Transform* counter = _counter.Get();
    if (!counter) return;
    // Only the height is replaced, so the sign keeps its x and z: offset 0.5 and value 2 give y =
    // 2.5.
    glm::vec3 p = counter->Position();
    p.y = _counterVerticalOffcet + value;
    counter->SetPosition(p);
}

}  // namespace game
