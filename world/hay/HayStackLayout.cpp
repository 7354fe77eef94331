/*
 * Pure arithmetic from a hay index to a slot, from a slot to a position, and from a count to a
 * vertical scale.
 */
#include "world/hay/HayStackLayout.h"

#include <algorithm>

namespace game {

HayStackLayout::Slot HayStackLayout::SlotOf(int index) const {
    const int area = LayerArea();
    if (area <= 0 || index < 0) return {};
    const int inLayer = index % area;
    return {index / area, inLayer % _x, inLayer / _x};
}

glm::vec3 HayStackLayout::LocalStackPos(int index, const glm::vec3& s) const {
    // With a 3 x 2 layer and unit hay, index 7 is layer 1, column 1, row 0, which lies at (0, 1.5,
    // -0.5).
    const Slot slot = SlotOf(index);
    return {s.x * (slot.Column + 0.5f) - s.x * _x / 2.0f, s.y * slot.Layer + s.y * 0.5f,
            s.z * (slot.Row + 0.5f) - s.z * _z / 2.0f};
}

float HayStackLayout::CalcCubeScaleY(int n, glm::vec2 scaleY, glm::vec2 scaleYheight) {
    const float a = scaleY.x, b = scaleY.y, h0 = scaleYheight.x, h1 = scaleYheight.y;
    // No hay: no height to share; the largest scale keeps the empty cube defined.
    if (n <= 0) return a;
    const float t = h0 == h1 ? 0.0f : std::clamp((n - h0) / (h1 - h0), 0.0f, 1.0f);
    // The total height n * v runs from h0 * a to h1 * b: for a = 1, b = 0.5, h0 = 10, h1 = 100, n
    // = 55 gives t = 0.5 and 30 / 55, about 0.545. Outside that span the clamp below holds v
    // within b and a.
    const float v = (h0 * a + t * (h1 * b - h0 * a)) / static_cast<float>(n);
    return v < b ? b : std::min(v, a);
}

}  // namespace game
