/*
 * Measures and places a row or column of child rectangles. ForEachChild decides which children
 * count, PreferredSizeOf measures one, and PreferredSize and Layout build on both, so measuring
 * and placing agree on the set. Nested groups are measured recursively through PreferredSize, but
 * Layout places direct children only. It starts from the group's own current size, so an outer
 * group that controls that size has to be laid out first.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

namespace {
// Alignment as fractions of the spare room: x from the left, y from the top.
glm::vec2 AlignmentFractions(ETextAnchor alignment) {
    // Relies on the anchor values running row by row, three to a row: value 5 gives column 2 and
    // row 1, so (1.0, 0.5), the right edge at middle height.
    const int a = static_cast<int>(alignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}
}  // namespace

template <typename F>
void LayoutGroup::ForEachChild(F&& fn) const {
    for (Transform* child : GetTransform().Children()) {
        GameObject& go = child->GetGameObject();
        if (!go.ActiveSelf()) continue;
        RectTransform* rect = go.GetComponent<RectTransform>();
        if (!rect) continue;
        // A disabled LayoutElement counts as absent, so its ignore flag has no effect.
        if (const LayoutElement* e = go.GetComponent<LayoutElement>(); e && e->IsEnabled() && e->IgnoreLayout())
            continue;
        fn(*rect);
    }
}

// Later sources override earlier ones: current size, then an enabled group on the child, then an
// enabled LayoutElement. The element overrides each axis separately, so a set width can go with a
// measured height.
glm::vec2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    glm::vec2 size = child.Size();
    const GameObject& go = child.GetGameObject();
    if (const LayoutGroup* group = go.GetComponent<LayoutGroup>(); group && group->IsEnabled())
        size = group->PreferredSize();
    if (const LayoutElement* e = go.GetComponent<LayoutElement>(); e && e->IsEnabled()) {
        const glm::vec2 p = e->PreferredSize();
        if (p.x >= 0.0f) size.x = p.x;
        if (p.y >= 0.0f) size.y = p.y;
    }
    return size;
}

glm::vec2 LayoutGroup::PreferredSize() const {
    // Indexes into the vectors: main is the axis the children run along, cross the other, so one
    // code path serves rows and columns.
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    glm::vec2 size(0.0f);
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        const glm::vec2 p = PreferredSizeOf(child);
        size[main] += p[main];
        size[cross] = std::max(size[cross], p[cross]);
        ++count;
    });
    // Gaps lie only between children: three with a spacing of 10 add 20. Without the check an
    // empty group would subtract one gap; as it is, its size is the padding alone.
    if (count > 1) size[main] += _spacing * static_cast<float>(count - 1);
    return size + glm::vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
}

void LayoutGroup::Layout() {
    const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    if (!own) return;
    const int main = _vertical ? 1 : 0, cross = 1 - main;

    // Reused between calls to save allocations. Measuring a nested group in the loop below goes
    // through PreferredSize, which does not touch these lists. Entry i of all three belongs to the
    // same child.
    static thread_local std::vector<RectTransform*> children;
    static thread_local std::vector<glm::vec2> sizes;
    static thread_local std::vector<float> weights;
    children.clear();
    sizes.clear();
    weights.clear();
    ForEachChild([&](RectTransform& child) {
        children.push_back(&child);
        const glm::vec2 preferred = PreferredSizeOf(child);
        const glm::vec2 current = child.Size();
        sizes.push_back({_control[0] ? preferred.x : current.x, _control[1] ? preferred.y : current.y});
        float flexible = -1.0f;
        if (const auto* e = child.GetGameObject().GetComponent<LayoutElement>(); e && e->IsEnabled())
            flexible = e->FlexibleSize()[main];
        // A positive flexible share is the weight; failing that, force expand gives 1 and
        // otherwise the child gets 0.
        weights.push_back(flexible > 0.0f ? flexible : (_expand[main] ? 1.0f : 0.0f));
    });
    if (children.empty()) return;

    const glm::vec2 available = own->Size() - glm::vec2(_padding.left + _padding.right, _padding.top + _padding.bottom);
    const glm::vec2 align = AlignmentFractions(_alignment);
    const auto n = static_cast<float>(children.size());
    float used = _spacing * (n - 1.0f);
    for (const glm::vec2& s : sizes) used += s[main];
    float spare = available[main] - used;

    // Spare room on the main axis: grows controlled children by weight, or (uncontrolled but
    // expanding) widens each child's slot evenly.
    float slotExtra = 0.0f;
    if (spare > 0.0f) {
        float totalWeight = 0.0f;
        for (float w : weights) totalWeight += w;
        if (_control[main] && totalWeight > 0.0f) {
            // A spare 90 with weights 1 and 2 adds 30 and 60. The children then fill the axis, so
            // the spare room is set to zero and alignment has nothing left to shift.
            for (size_t i = 0; i < sizes.size(); ++i) sizes[i][main] += spare * weights[i] / totalWeight;
            spare = 0.0f;
        } else if (!_control[main] && _expand[main]) {
            // The sizes stay and each slot widens: a spare 60 over three children gives 20 each.
            // If neither branch applies, the spare room stays and the whole block is aligned in
            // it.
            slotExtra = spare / n;
            spare = 0.0f;
        }
    }

    const float mainAlign = main == 0 ? align.x : align.y;
    const float crossAlign = cross == 0 ? align.x : align.y;
    // When the children are too long, spare is negative; clamping it starts them at the left or
    // top edge, and they run over the far end.
    float cursor = std::max(spare, 0.0f) * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        glm::vec2 size = sizes[i];
        if (_control[cross] && _expand[cross]) size[cross] = available[cross];
        // Offsets from the top-left corner inside the padding; y grows downwards here.
        glm::vec2 inset(0.0f);
        // Places the child inside its widened slot: with 20 extra and centre alignment it moves
        // 10.
        inset[main] = cursor + slotExtra * mainAlign;
        inset[cross] = (available[cross] - size[cross]) * crossAlign;
        cursor += size[main] + slotExtra + _spacing;

        const glm::vec2 pivot = child.Pivot();
        // The anchored position is where the pivot sits relative to the parent's top-left corner,
        // and y is negated because the rectangle's y points up. With a top padding of 10, no
        // inset, a height of 40 and a pivot of 0.5, y is -30.
        const glm::vec2 anchored(_padding.left + inset.x + pivot.x * size.x,
                                 -(_padding.top + inset.y + (1.0f - pivot.y) * size.y));
        // With both anchors on one point the size delta is the size itself, which the next step
        // depends on. Each setter re-applies the child's whole subtree, so values that already
        // match are skipped.
        if (child.AnchorMin() != glm::vec2(0, 1) || child.AnchorMax() != glm::vec2(0, 1))
            child.SetAnchors(glm::vec2(0, 1), glm::vec2(0, 1));
        if (child.SizeDelta() != size) child.SetSizeDelta(size);
        if (child.AnchoredPosition() != anchored) child.SetAnchoredPosition(anchored);
    }
}

}  // namespace engine::ui
