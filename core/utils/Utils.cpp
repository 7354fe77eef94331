/*
 * Stateless helpers that clamp numbers, draw from the engine's shared random generator and turn
 * time spans into text. A vector draw takes one value per component, so each call moves the shared
 * sequence on by two or three steps. The vector Consume applies the scalar one to each axis by
 * itself.
 */
#include "core/utils/Utils.h"

#include "core/utils/ExtensionMethods.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

engine::Random& Rng() {
    return engine::Random::Shared();
}

}  // namespace

double Utils::Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

double Utils::Clamp(double value, double min, double max) {
    // Like the engine's clamp: min wins when the bounds cross.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Utils::RandomInt() {
    return Rng().Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

float Utils::RandomRange(const glm::vec2& range) {
    return Rng().Range(range.x, range.y);
}

float Utils::RandomPlusMinus1() {
    return 2.0f * Rng().Value() - 1.0f;
}

glm::vec2 Utils::RandomPlusMinus1v2() {
    // x is drawn in its own statement first, which keeps the order of draws, and so the result for
    // a given generator state, plain to see.
    const float x = RandomPlusMinus1();
    return {x, RandomPlusMinus1()};
}

glm::vec3 Utils::RandomPlusMinus1v3() {
    const float x = RandomPlusMinus1();
    const float y = RandomPlusMinus1();
    return {x, y, RandomPlusMinus1()};
}

glm::vec2 Utils::RandomValue_v2() {
    const float x = Rng().Value();
    return {x, Rng().Value()};
}

glm::vec3 Utils::RandomValue_v3() {
    const float x = Rng().Value();
    const float y = Rng().Value();
    return {x, y, Rng().Value()};
}

bool Utils::RandomBool(float w0, float w1) {
    // With weights 1 and 3 the draw lies in 0..4 and is above 1 three times in four.
    return w0 < Rng().Range(0.0f, w0 + w1);
}

bool Utils::RandomBool() {
    return Rng().Range(0, 2) == 1;
}

float Utils::Consume(float total, float ability) {
    // The sign is put back at the end: total -5 with ability 3 gives -3, and ability 8 gives -5.
    const float sign = total >= 0 ? 1.0f : -1.0f;
    return sign * std::min(ability, std::fabs(total));
}

glm::vec3 Utils::Consume(const glm::vec3& total, const glm::vec3& ability) {
    return {Consume(total.x, ability.x), Consume(total.y, ability.y), Consume(total.z, ability.z)};
}

void Utils::DestroyChildren(engine::Transform& transform) {
    game::DestroyChildren(transform);
}

std::string Utils::ToReadableString(Span span) {
    const double seconds = span.count();
    const double hours = seconds / 3600.0;
    // The comparisons are strict, so exactly 3600 seconds reads "60.0m" and exactly 60 reads
    // "60.0s".
    if (hours > 1) return fmt::format("{:.1f}h", hours);
    const double minutes = seconds / 60.0;
    if (minutes > 1) return fmt::format("{:.1f}m", minutes);
    return fmt::format("{:.1f}s", seconds);
}

std::string Utils::ToTimerString(Span span) {
    // Parts truncate towards zero, as whole units of the span.
    const long long total = static_cast<long long>(std::trunc(span.count()));
    // 90061 seconds are 25 hours, 1 minute and 1 second, which gives "01:01:01".
    const long long hours = (total / 3600) % 24;
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

}  // namespace game
