/*
 * Turns linear progress into eased progress through a table that pairs a curve function with its
 * enum value and name. Evaluate clamps the progress and uses the enum value as an index into the
 * table, so row order matters and is checked at compile time. The name list is copied from the
 * same table at compile time, and EaseFromName and EaseTable read that copy. Nothing here changes
 * at run time.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Back's overshoot (about 10%) and its InOut variant.
constexpr float kBack = 1.70158f;
// The InOut form draws each half at half height. The larger constant deepens the dip to about
// 0.20, which halves back to about 0.10, the same overshoot as InBack.
constexpr float kBackInOut = kBack * 1.525f;

float Linear(float t) {
    return t;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
// Half a cosine wave, flipped and scaled to run from 0 to 1; at t = 0.5 the cosine is 0 and the
// result is 0.5.
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
// The first half is InQuad at double speed and half height, since 2t² = (2t)² / 2; the second is
// its mirror image. They meet at 0.5, and t = 0.75 gives 1 - 0.5² / 2 = 0.875. The cubic, quartic
// and quintic versions are built the same way.
float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    return 1.0f - std::pow(1.0f - t, 3.0f);
}
float InOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}

float InQuart(float t) {
    return std::pow(t, 4.0f);
}
float OutQuart(float t) {
    return 1.0f - std::pow(1.0f - t, 4.0f);
}
// The factor 8 is 2⁴ / 2, from halving (2t)⁴; InOutQuint's 16 is 2⁵ / 2.
float InOutQuart(float t) {
    return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
}

float InQuint(float t) {
    return std::pow(t, 5.0f);
}
float OutQuint(float t) {
    return 1.0f - std::pow(1.0f - t, 5.0f);
}
float InOutQuint(float t) {
    return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
}

// The exponential curves only approach their ends; the ends are pinned.
float InExpo(float t) {
    // Without the pin, t = 0 would give 2^-10, about 0.001, and a tween would start with a small
    // jump.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // Both halves give 0.5 at t = 0.5, where the powers equal 1.
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

// The max(0, ...) keeps float noise at the ends out of the square roots.
float InCirc(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float OutCirc(float t) {
    return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                    : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
}

// A sine with a period of 0.3 in t, growing by powers of two towards the end. The 10.75 shifts the
// phase so that the sine is -1 at t = 1, which makes the unpinned formula land on 1 as well.
float InElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
}
// The swing is largest at the start and fades around 1. At t = 0 the sine is -1, so the curve
// leaves from 0; at t = 1 a remainder of about 0.0005 is left, which the pin removes.
float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}
// The period is 4.5 / 20 = 0.225 in t. At t = 0.5 the sine is -1 and the power is 1, so both
// branches give 0.5 and join without a step.
float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float c = 2.0f * kPi / 4.5f;
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c)) / 2.0f + 1.0f;
}

// Stays below 0 until t = kBack / (kBack + 1), about 0.63, with its lowest point near t = 0.42.
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
// InBack turned around, 1 - InBack(1 - t), so it overshoots above 1 before settling.
float OutBack(float t) {
    return 1.0f + (kBack + 1.0f) * std::pow(t - 1.0f, 3.0f) + kBack * std::pow(t - 1.0f, 2.0f);
}
float InOutBack(float t) {
    return t < 0.5f
               ? (std::pow(2.0f * t, 2.0f) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
               : (std::pow(2.0f * t - 2.0f, 2.0f) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) /
                     2.0f;
}

// Four parabolas that touch 1 where they meet. Since n = d², the first reaches 1 at t = 1 / d. The
// later ones shift t to the middle of their own arc and dip to 0.75, 0.9375 and 0.984375. For
// example, t = 0.5 falls in the second arc and gives about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
// InBounce squeezed into the first half and OutBounce into the second, meeting at 0.5.
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

struct Curve {
    NamedEase named;
    float (*evaluate)(float);
};

// The one table: row i is EEase(i).
constexpr Curve kCurves[] = {
    {{"Linear", EEase::Linear}, Linear},
    {{"InSine", EEase::InSine}, InSine},
    {{"OutSine", EEase::OutSine}, OutSine},
    {{"InOutSine", EEase::InOutSine}, InOutSine},
    {{"InQuad", EEase::InQuad}, InQuad},
    {{"OutQuad", EEase::OutQuad}, OutQuad},
    {{"InOutQuad", EEase::InOutQuad}, InOutQuad},
    {{"InCubic", EEase::InCubic}, InCubic},
    {{"OutCubic", EEase::OutCubic}, OutCubic},
    {{"InOutCubic", EEase::InOutCubic}, InOutCubic},
    {{"InQuart", EEase::InQuart}, InQuart},
    {{"OutQuart", EEase::OutQuart}, OutQuart},
    {{"InOutQuart", EEase::InOutQuart}, InOutQuart},
    {{"InQuint", EEase::InQuint}, InQuint},
    {{"OutQuint", EEase::OutQuint}, OutQuint},
    {{"InOutQuint", EEase::InOutQuint}, InOutQuint},
    {{"InExpo", EEase::InExpo}, InExpo},
    {{"OutExpo", EEase::OutExpo}, OutExpo},
    {{"InOutExpo", EEase::InOutExpo}, InOutExpo},
    {{"InCirc", EEase::InCirc}, InCirc},
    {{"OutCirc", EEase::OutCirc}, OutCirc},
    {{"InOutCirc", EEase::InOutCirc}, InOutCirc},
    {{"InElastic", EEase::InElastic}, InElastic},
    {{"OutElastic", EEase::OutElastic}, OutElastic},
    {{"InOutElastic", EEase::InOutElastic}, InOutElastic},
    {{"InBack", EEase::InBack}, InBack},
    {{"OutBack", EEase::OutBack}, OutBack},
    {{"InOutBack", EEase::InOutBack}, InOutBack},
    {{"InBounce", EEase::InBounce}, InBounce},
    {{"OutBounce", EEase::OutBounce}, OutBounce},
    {{"InOutBounce", EEase::InOutBounce}, InOutBounce},
};

constexpr std::size_t kCount = std::size(kCurves);

// The loop ties row i to enum value i, which Evaluate's indexing needs. The check of the last row
// catches a table cut short, whose remaining rows would still match their indices.
constexpr bool RowsFollowTheEnum() {
    for (std::size_t i = 0; i < kCount; ++i)
        if (kCurves[i].named.ease != static_cast<EEase>(i)) return false;
    return kCurves[kCount - 1].named.ease == EEase::InOutBounce;
}
static_assert(RowsFollowTheEnum(), "kCurves must list every EEase once, in declaration order");

// A separate array because a span needs the names side by side, while kCurves has a function
// pointer between them. It has static storage, so spans from EaseTable stay valid.
constexpr std::array<NamedEase, kCount> kNames = [] {
    std::array<NamedEase, kCount> names{};
    for (std::size_t i = 0; i < kCount; ++i) names[i] = kCurves[i].named;
    return names;
}();

}  // namespace

std::span<const NamedEase> EaseTable() {
    return kNames;
}

// An enum value outside the table, such as one cast from a bad integer, falls back to the clamped
// linear progress instead of reading past the rows.
float Evaluate(EEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const auto index = static_cast<std::size_t>(ease);
    return index < kCount ? kCurves[index].evaluate(t) : t;
}

std::optional<EEase> EaseFromName(std::string_view name) {
    for (const NamedEase& n : kNames)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

}  // namespace engine::tween
