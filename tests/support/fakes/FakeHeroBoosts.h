/*
 * Stores the latest radius, force state and disc scale, and appends a short text to one shared log
 * for most calls. The shared log lets a test check the order across different kinds of effect.
 * Durations passed with scale changes are dropped, so the scale takes its final value immediately.
 */
#pragma once
// The hero as the boosts change it: the last values set and every effect call, in order.

#include "hero/facade/IHeroBoosts.h"

#include "engine/text/EnumNames.h"

#include <string>
#include <vector>

namespace game::testing {

class FakeHeroBoosts final : public IHeroBoosts {
public:
    void SetHayTriggerRadius(float value) override {
        radius = value;
        // std::to_string prints six decimals, so 3.5 is logged as "radius 3.500000".
        calls.push_back("radius " + std::to_string(value));
    }
    void SetForceCollectState(bool state) override {
        forceCollect = state;
        calls.push_back(std::string("force ") + (state ? "on" : "off"));
    }
    void SetSawDiscScale(const glm::vec3& s, float) override {
        scale = s;
        ++scaleCalls;
        calls.push_back("scale");
    }
    void ResetSawDiscScale(float) override {
        scale = glm::vec3(1);
        calls.push_back("reset scale");
    }
    // Changes the scale alone, with no log entry and no count.
    void ResetSawDiscScale(const glm::vec3& s, float) override { scale = s; }
    void PlayStopBoostFx(bool toPlay, EBoost type) override {
        calls.push_back(std::string(toPlay ? "play " : "stop ") + engine::EnumName(type));
    }
    void PlayNextCycleUpgrade() override {}

    float radius = 0;
    bool forceCollect = false;
    glm::vec3 scale{1};
    int scaleCalls = 0;
    std::vector<std::string> calls;
};

}  // namespace game::testing
