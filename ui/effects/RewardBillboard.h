#pragma once
// A floating reward label ("+{0}$") in the world: its transform is where it floats, its alpha
// fades it out. Pooled (30 at first, growing one at a time, group "RewardBillboard").

#include "engine/core/Component.h"
#include "engine/di/MemoryPool.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

class RewardBillboard : public engine::Component {
public:
    class Pool : public engine::di::MemoryPool<RewardBillboard, glm::vec3, int> {
    public:
        using MemoryPool::MemoryPool;

    protected:
        void Reinitialize(RewardBillboard& label, glm::vec3 position, int value) override;
    };

    const std::string& Text() const { return _text; }
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    void SetValue(int value);

private:
    std::string _text;
    float _alpha = 1.0f;
};

}  // namespace game
