#pragma once
// Easing curves of the tween layer (the classic Penner set we use) and their designer names, so
// configuration records can name an ease ("Linear", "OutQuad", ...).

#include <optional>
#include <string_view>

namespace engine::tween {

enum class EEase {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    OutBounce,
};

// t in [0, 1] (clamped) to eased progress; 0 and 1 map to themselves.
float Evaluate(EEase ease, float t);
// The ease of a designer name; none for an unknown name.
std::optional<EEase> EaseFromName(std::string_view name);

}  // namespace engine::tween
