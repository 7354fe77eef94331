#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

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

struct Named {
    std::string_view name;
    EEase ease;
};

constexpr Named kNames[] = {
    {"Linear", EEase::Linear},         {"InSine", EEase::InSine},   {"OutSine", EEase::OutSine},
    {"InOutSine", EEase::InOutSine},   {"InQuad", EEase::InQuad},   {"OutQuad", EEase::OutQuad},
    {"InOutQuad", EEase::InOutQuad},   {"InCubic", EEase::InCubic}, {"OutCubic", EEase::OutCubic},
    {"InOutCubic", EEase::InOutCubic}, {"OutBack", EEase::OutBack}, {"OutBounce", EEase::OutBounce},
};

}  // namespace

float Evaluate(EEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case EEase::Linear:
            return t;
        case EEase::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case EEase::OutSine:
            return std::sin(t * pi / 2.0f);
        case EEase::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case EEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case EEase::InCubic:
            return t * t * t;
        case EEase::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case EEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case EEase::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        }
        case EEase::OutBounce:
            return OutBounce(t);
    }
    return t;
}

std::optional<EEase> EaseFromName(std::string_view name) {
    for (const auto& n : kNames)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

}  // namespace engine::tween
