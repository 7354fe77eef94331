/*
 * Keeps a running hay count and holds at most kShown pieces of it on the bed. SilentPush parents a
 * piece to the bed or, when the bed is full, passes it to the release callback; Pop and
 * ResetHayStack take pieces off again. The total may therefore exceed the pieces held.
 */
#include "farm/trolley/TrolleyHayStack.h"

#include "world/hay/Hay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace game {

// Index 7 gives layer 1, row 0, column 1, thus {0, 0.45, -0.2}.
glm::vec3 TrolleyHayStack::Slot(int index) const {
    // Layer = i div area, row = (i mod area) div per-row, column = (i mod area) mod per-row.
    constexpr int perRow = 3;
    constexpr int area = 6;
    const int layer = index / area;
    const int row = (index % area) / perRow;
    const int column = (index % area) % perRow;
    return {(column - 1) * 0.35f, 0.2f + layer * 0.25f, (row - 0.5f) * 0.4f};
}

glm::vec3 TrolleyHayStack::HayUnloadPos() const {
    return GetTransform().Position();
}

glm::vec3 TrolleyHayStack::HayStackTopPosition() const {
    // The count, not the pieces held, picks the slot, capped at the last: a total of 3 gives slot
    // 3, a total of 40 gives slot 11.
    const int index = std::min(_total, kShown - 1);
    return GetTransform().TransformPoint(Slot(index));
}

void TrolleyHayStack::Push(Hay& hay, engine::tween::Callback<void()> done) {
    SilentPush(hay);
    if (done) done();
}

Hay* TrolleyHayStack::Pop(EGrass& type) {
    type = EGrass::None;
    if (_total <= 0) return nullptr;
    --_total;
    // References that give null are skipped. When only counted hay is left the total still drops,
    // but the result is null and the type None.
    while (!_pieces.empty()) {
        Hay* piece = _pieces.back().Get();
        _pieces.pop_back();
        if (piece) {
            type = piece->Type;
            return piece;
        }
    }
    return nullptr;
}

void TrolleyHayStack::SilentPush(Hay& hay) {
    ++_total;
    if (static_cast<int>(_pieces.size()) >= kShown) {
        if (_release) _release(hay);
        return;
    }
    hay.GetTransform().SetParent(&GetTransform(), false);
    hay.GetTransform().SetLocalPosition(Slot(static_cast<int>(_pieces.size())));
    _pieces.emplace_back(&hay);
}

void TrolleyHayStack::ResetHayStack() {
    _total = 0;
    for (auto& ref : _pieces)
        if (Hay* piece = ref.Get()) {
            piece->GetTransform().SetParent(nullptr, true);
            if (_release) _release(*piece);
        }
    _pieces.clear();
}

}  // namespace game
