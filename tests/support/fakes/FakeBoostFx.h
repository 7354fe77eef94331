#pragma once
// Records the hero's boost effect calls in order, and the offset last set.

#include "hero/fx/IHeroBoostFx.h"

#include <string>
#include <vector>

namespace game::testing {

class FakeBoostFx : public IHeroBoostFx {
public:
    std::vector<std::string> calls;
    glm::vec3 offset{0.0f};
    void Play(EBoost) override { calls.push_back("Play"); }
    void PlayStop(bool toPlay, EBoost) override { calls.push_back(toPlay ? "Play" : "Stop"); }
    void SetOffset(const glm::vec3& p) override {
        offset = p;
        calls.push_back("SetOffset");
    }
    void PauseAll() override { calls.push_back("PauseAll"); }
    void UnpauseAll() override { calls.push_back("UnpauseAll"); }
};

}  // namespace game::testing
