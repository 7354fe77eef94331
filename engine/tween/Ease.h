#pragma once
// Easing curves of the tween layer (the Penner set: Linear and In, Out, InOut of Sine, Quad,
// Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce) and their designer names, so
// configuration records can name an ease ("Linear", "OutQuad", ...). One table holds every
// curve with its name; name look-ups and the configuration's check read it.

#include <optional>
#include <span>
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
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct NamedEase {
    std::string_view name;
    EEase ease;
};

// Every ease once, in declaration order, under its designer name.
std::span<const NamedEase> EaseTable();
// t in [0, 1] (clamped) to eased progress; 0 and 1 map to themselves (Back and Elastic leave
// [0, 1] in between).
float Evaluate(EEase ease, float t);
// The ease of a designer name (exact spelling); none for an unknown name.
std::optional<EEase> EaseFromName(std::string_view name);

}  // namespace engine::tween
