#pragma once
// Small value operations used all over the game: swizzles between world points and map
// positions (map x = world x, map y = world z), component replacement, integer rounding,
// quarter turns, random picks from ranges and lists. All return new values unless noted.

#include "engine/core/Random.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

// Swizzles.
inline glm::vec2 xz(const glm::vec3& v) {
    return {v.x, v.z};
}
inline glm::vec2 xz(const glm::vec4& v) {
    return {v.x, v.z};
}
inline glm::vec3 x0y(const glm::vec2& v) {
    return {v.x, 0.0f, v.y};
}
inline glm::ivec3 x0y(const glm::ivec2& v) {
    return {v.x, 0, v.y};
}
inline glm::ivec3 x1y(const glm::ivec2& v) {
    return {v.x, 1, v.y};
}
inline glm::vec4 x0y1(const glm::vec2& v) {
    return {v.x, 0.0f, v.y, 1.0f};
}
inline glm::vec4 x0y1(const glm::ivec2& v) {
    return {float(v.x), 0.0f, float(v.y), 1.0f};
}
inline glm::vec4 xyz1(const glm::vec3& v) {
    return {v.x, v.y, v.z, 1.0f};
}

// Component replacement.
inline glm::vec3 WithX(glm::vec3 v, float x) {
    return v.x = x, v;
}
inline glm::vec3 WithY(glm::vec3 v, float y) {
    return v.y = y, v;
}
inline glm::vec3 WithZ(glm::vec3 v, float z) {
    return v.z = z, v;
}
inline glm::vec2 WithX(glm::vec2 v, float x) {
    return v.x = x, v;
}
inline glm::vec2 WithY(glm::vec2 v, float y) {
    return v.y = y, v;
}
inline glm::ivec2 WithX(glm::ivec2 v, int x) {
    return v.x = x, v;
}
inline glm::ivec2 WithY(glm::ivec2 v, int y) {
    return v.y = y, v;
}
inline glm::ivec3 WithY(glm::ivec3 v, int y) {
    return v.y = y, v;
}
inline glm::vec3 WithXY(const glm::vec3& v, float x, float y) {
    return {x, y, v.z};
}
inline glm::vec3 WithXY(const glm::vec3& v, const glm::vec2& xy) {
    return {xy.x, xy.y, v.z};
}
inline glm::vec3 WithXZ(const glm::vec3& v, const glm::vec3& xz) {
    return {xz.x, v.y, xz.z};
}
inline glm::ivec3 WithXZ(const glm::ivec3& v, const glm::ivec2& xz) {
    return {xz.x, v.y, xz.y};
}
inline glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    return color.a = alpha, color;
}

// Scene objects: move the world position, keeping the other components.
void SetXY(engine::Transform& transform, const glm::vec2& xy);
void SetZ(engine::Transform& transform, float z);

// Component reductions.
inline float Sum(const glm::vec2& v) {
    return v.x + v.y;
}
inline int Sum(const glm::ivec2& v) {
    return v.x + v.y;
}
inline float Min(const glm::vec2& v) {
    return v.x < v.y ? v.x : v.y;
}
inline float Max(const glm::vec2& v) {
    return v.x > v.y ? v.x : v.y;
}
int Min(const glm::ivec3& v);
inline int Area(const glm::ivec2& v) {
    return v.x * v.y;
}

// Signs and magnitudes.
glm::vec2 Abs(const glm::vec2& v);
glm::ivec2 Abs(const glm::ivec2& v);
// 1 or -1 per component, 1 for 0.
glm::vec2 Sign(const glm::vec2& v);
glm::vec2 Sign(const glm::ivec2& v);
glm::vec2 Clamp01(const glm::vec2& v);

// Quarter turns.
inline glm::vec2 Swap(const glm::vec2& v) {
    return {v.y, v.x};
}
inline glm::ivec2 Swap(const glm::ivec2& v) {
    return {v.y, v.x};
}
inline glm::vec2 Rotated_cw_90(const glm::vec2& v) {
    return {v.y, -v.x};
}
inline glm::ivec2 Rotated_cw_90(const glm::ivec2& v) {
    return {v.y, -v.x};
}
inline glm::vec2 Rotated_ccw_90(const glm::vec2& v) {
    return {-v.y, v.x};
}
inline glm::ivec2 Rotated_ccw_90(const glm::ivec2& v) {
    return {-v.y, v.x};
}
inline glm::vec2 Rotated_90(const glm::vec2& v, bool clockWise) {
    return clockWise ? Rotated_cw_90(v) : Rotated_ccw_90(v);
}
inline glm::ivec2 Rotated_90(const glm::ivec2& v, bool clockWise) {
    return clockWise ? Rotated_cw_90(v) : Rotated_ccw_90(v);
}
// Turns the variable itself and returns it.
inline glm::ivec2& Rotate_90(glm::ivec2& v, bool clockWise) {
    return v = Rotated_90(v, clockWise);
}

// Integer rounding. RoundToInt sends halves to the even neighbour (0.5 -> 0, 1.5 -> 2).
glm::ivec2 RoundToInt(const glm::vec2& v);
glm::ivec3 RoundToInt(const glm::vec3& v);
glm::ivec2 FloorToInt(const glm::vec2& v);
glm::ivec3 FloorToInt(const glm::vec3& v);
glm::ivec2 CeilToInt(const glm::vec2& v);
glm::ivec3 CeilToInt(const glm::vec3& v);

// Remainders: per component with the component's sign (-1 mod 4 = -1) for vectors; the
// non-negative remainder (-1 mod 4 = 3) for integers.
inline glm::ivec2 Mod(const glm::ivec2& v, int mod) {
    return {v.x % mod, v.y % mod};
}
inline int Mod(int x, int m) {
    return ((x % m) + m) % m;
}

inline glm::vec2 MapCellCenter(const glm::ivec2& v) {
    return {v.x + 0.5f, v.y + 0.5f};
}

// Random picks on the engine's shared generator.
// A float between range.x and range.y.
float Random(const glm::vec2& range);
// (sin a, cos a) for a random angle a in 0..2pi; the argument is ignored.
glm::vec2 RandomPointOnUnitCircle(const glm::vec2& ignored);

// Integer rectangles (max corner exclusive).
inline RectInt Translate(const RectInt& r, const glm::ivec2& delta) {
    return {r.min + delta, r.size};
}
// From the larger minimum to the smaller maximum; negative size on an axis without overlap.
inline RectInt Intersection(const RectInt& r, const RectInt& other) {
    return r.Intersection(other);
}
// Grow by the same amount on both sides of each axis.
inline RectInt Grow(const RectInt& r, int extent) {
    return {r.min - extent, r.size + 2 * extent};
}
inline RectInt Grow(const RectInt& r, int extentX, int extentY) {
    return {r.min - glm::ivec2(extentX, extentY), r.size + 2 * glm::ivec2(extentX, extentY)};
}
inline RectInt Grow(const RectInt& r, const glm::ivec2& extent) {
    return {r.min - extent, r.size + 2 * extent};
}
// The minimum moves by -extentMin; the size grows by extentMin + extentMax.
inline RectInt Grow(const RectInt& r, const glm::ivec2& extentMin, const glm::ivec2& extentMax) {
    return {r.min - extentMin, r.size + extentMin + extentMax};
}
inline RectInt Shrink(const RectInt& r, int shrink) {
    return Grow(r, -shrink);
}
// Bounding rectangle of both; the all-zero rectangle counts as nothing when it is `r`.
RectInt Unite(const RectInt& r, const RectInt& other);

// The text with its UTF-16 units in reverse order (UTF-8 in and out).
std::string Reverse(const std::string& s);

// Destroys every child object, last child first.
void DestroyChildren(engine::Transform& transform);

// Lists.
template <typename T>
int RandomIndex(const std::vector<T>& list) {
    return engine::Random::Shared().Range(0, static_cast<int>(list.size()));
}
template <typename T>
const T& Random(const std::vector<T>& list) {
    return list[RandomIndex(list)];
}
// The element at index; the last element takes its place (order is not kept).
template <typename T>
T Pop(std::vector<T>& list, int index) {
    T item = std::move(list[index]);
    if (static_cast<size_t>(index) + 1 != list.size()) list[index] = std::move(list.back());
    list.pop_back();
    return item;
}
template <typename T>
T PopRandom(std::vector<T>& list) {
    return Pop(list, RandomIndex(list));
}

// An index drawn with probability proportional to its weight; -1 for no list, an empty list or
// no positive weight. An infinite weight wins at once; zero, negative and NaN weights never win.
int GetRandomWeightedIndex(const std::vector<float>& weights);
// The same for a given draw r in 0..1 (the part that decides; tests call it directly).
int GetWeightedIndexForDraw(const std::vector<float>& weights, float r);

}  // namespace game
