#pragma once
// Static helpers without a home of their own: clamping, random values and vectors on the
// engine's shared generator, consuming part of a total, in-place list operations and the
// time texts of the interface.

#include "engine/core/Random.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Utils {
public:
    using Span = std::chrono::duration<double>;  // seconds

    static int Dot(const glm::ivec2& a, const glm::ivec2& b) { return a.x * b.x + a.y * b.y; }
    static double Clamp01(double value);
    static double Clamp(double value, double min, double max);

    // Random values on the engine's shared generator.
    // From the smallest int up to, not including, the largest.
    static int RandomInt();
    static float RandomRange(const glm::vec2& range);
    // 2r - 1 for r in 0..1.
    static float RandomPlusMinus1();
    static glm::vec2 RandomPlusMinus1v2();
    static glm::vec3 RandomPlusMinus1v3();
    static glm::vec2 RandomValue_v2();
    static glm::vec3 RandomValue_v3();
    // True with the weight share w1.
    static bool RandomBool(float w0, float w1);
    static bool RandomBool();

    // In place: for i from 0 to Count - 2, swap i with a random index from i to Count - 1.
    template <typename T>
    static void Shuffle_FisherYates(std::vector<T>& list) {
        auto& random = engine::Random::Shared();
        for (int i = 0; i + 1 < static_cast<int>(list.size()); ++i)
            std::swap(list[i], list[random.Range(i, static_cast<int>(list.size()))]);
    }

    // sign(total) * min(ability, |total|), sign 1 for 0: the part of the total the ability takes.
    static float Consume(float total, float ability);
    static glm::vec3 Consume(const glm::vec3& total, const glm::vec3& ability);

    // The last element takes the place of index; order is not kept.
    template <typename T>
    static void Remove(std::vector<T>& list, int index) {
        if (static_cast<size_t>(index) + 1 != list.size()) list[index] = std::move(list.back());
        list.pop_back();
    }

    // Returns the variable's value and clears it.
    template <typename T>
    static T Nullify(T& variable) {
        T value = std::move(variable);
        variable = T{};
        return value;
    }

    static void DestroyChildren(engine::Transform& transform);

    // "1.5h" above one hour, "2.5m" above one minute, else "30.0s": the total in that unit with
    // one decimal, in the invariant number format.
    static std::string ToReadableString(Span span);
    // "hh:mm:ss" of the span's hour (0..23, days dropped), minute and second parts.
    static std::string ToTimerString(Span span);
};

}  // namespace game
