/*
 * Out-of-line halves of the small vector, rectangle, text and random helpers, mostly pure
 * functions that work per component. The exceptions are the two setters and DestroyChildren, which
 * change the scene, and the random picks, which advance the engine's shared generator. The
 * weighted pick is split in two: one function takes the draw, the other turns a given draw into an
 * index with no hidden state.
 */
#include "core/utils/ExtensionMethods.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {

namespace {

// Half to even under the default rounding mode, like the engine's RoundToInt.
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}
float SignOf(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

}  // namespace

void SetXY(engine::Transform& transform, const glm::vec2& xy) {
    glm::vec3 p = transform.Position();
    transform.SetPosition({xy.x, xy.y, p.z});
}

void SetZ(engine::Transform& transform, float z) {
    transform.SetPosition(WithZ(transform.Position(), z));
}

int Min(const glm::ivec3& v) {
    return std::min({v.x, v.y, v.z});
}

glm::vec2 Abs(const glm::vec2& v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
glm::ivec2 Abs(const glm::ivec2& v) {
    return {std::abs(v.x), std::abs(v.y)};
}
glm::vec2 Sign(const glm::vec2& v) {
    return {SignOf(v.x), SignOf(v.y)};
}
glm::vec2 Sign(const glm::ivec2& v) {
    return {SignOf(float(v.x)), SignOf(float(v.y))};
}
glm::vec2 Clamp01(const glm::vec2& v) {
    return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)};
}

glm::ivec2 RoundToInt(const glm::vec2& v) {
    return {RoundHalfEven(v.x), RoundHalfEven(v.y)};
}
glm::ivec3 RoundToInt(const glm::vec3& v) {
    return {RoundHalfEven(v.x), RoundHalfEven(v.y), RoundHalfEven(v.z)};
}
// std::floor comes before the cast because the cast alone truncates towards zero: -0.5 must give
// -1, not 0.
glm::ivec2 FloorToInt(const glm::vec2& v) {
    return {int(std::floor(v.x)), int(std::floor(v.y))};
}
glm::ivec3 FloorToInt(const glm::vec3& v) {
    return {int(std::floor(v.x)), int(std::floor(v.y)), int(std::floor(v.z))};
}
glm::ivec2 CeilToInt(const glm::vec2& v) {
    return {int(std::ceil(v.x)), int(std::ceil(v.y))};
}
glm::ivec3 CeilToInt(const glm::vec3& v) {
    return {int(std::ceil(v.x)), int(std::ceil(v.y)), int(std::ceil(v.z))};
}

float Random(const glm::vec2& range) {
    return engine::Random::Shared().Range(range.x, range.y);
}

glm::vec2 RandomPointOnUnitCircle(const glm::vec2&) {
    const float a = engine::Random::Shared().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return {std::sin(a), std::cos(a)};
}

RectInt Unite(const RectInt& r, const RectInt& other) {
    const glm::ivec2 rMax = r.max();
    // Squared in double, since large int coordinates would overflow when multiplied.
    const auto sqr = [](const glm::ivec2& v) { return double(v.x) * v.x + double(v.y) * v.y; };
    // With integer corners this holds only when both are exactly (0, 0), so an empty rectangle
    // elsewhere still stretches the result.
    if (sqr(r.min) < 1e-10 && sqr(rMax) < 1e-10) return other;
    const glm::ivec2 oMax = other.max();
    const glm::ivec2 lo{std::min(r.min.x, other.min.x), std::min(r.min.y, other.min.y)};
    const glm::ivec2 hi{std::max(rMax.x, oMax.x), std::max(rMax.y, oMax.y)};
    // Corners become a size again: min (1, 1) size (2, 2) with min (4, 0) size (1, 1) gives min
    // (1, 0) size (4, 3).
    return {lo, hi - lo};
}

std::string Reverse(const std::string& s) {
    // Reversed by code point: reversing UTF-16 units would split surrogate pairs into broken
    // text, and reversing bytes would break every multi-byte character.
    std::vector<std::string> points;
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length, 0xC3 meaning 2; a byte that starts no
        // character counts as 1, so the loop always advances.
        size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, s.size() - i);
        points.emplace_back(s.substr(i, len));
        i += len;
    }
    std::string out;
    out.reserve(s.size());
    for (auto it = points.rbegin(); it != points.rend(); ++it) out += *it;
    return out;
}

void DestroyChildren(engine::Transform& transform) {
    const auto children = transform.Children();  // copy: destroying may touch the list
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->GetGameObject().Destroy();
}

int GetWeightedIndexForDraw(const std::vector<float>& weights, float r) {
    if (weights.empty()) return -1;
    double sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const float w = weights[i];
        // Wins whatever r is, even over positive weights before it; the first infinite one is
        // taken.
        if (w == std::numeric_limits<float>::infinity()) return static_cast<int>(i);
        if (w > 0 && std::isfinite(w)) sum += w;
    }
    if (sum <= 0) return -1;
    float total = 0;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        const float w = weights[i];
        if (!(w > 0 && std::isfinite(w))) continue;
        lastPositive = static_cast<int>(i);
        // Shares of the sum accumulate: weights {1, 0, 3} give 0.25 at index 0 and 1 at index 2,
        // so r = 0.25 picks 0 and r = 0.3 picks 2.
        total += static_cast<float>(w / sum);
        if (r <= total) return lastPositive;
    }
    // The float running total can end just below a draw near 1: the last positive weight takes it.
    return lastPositive;
}

int GetRandomWeightedIndex(const std::vector<float>& weights) {
    // Returns before the draw, so an empty list leaves the shared generator's sequence untouched.
    if (weights.empty()) return -1;
    return GetWeightedIndexForDraw(weights, engine::Random::Shared().Value());
}

}  // namespace game
