#pragma once
// The floating reward labels: each TweenBillboard takes a pooled label, lets it rise by a random
// height after a random delay and fade out near its end, then returns it to the pool. Labels are
// drawn as world-space text projected through the main camera: big, bold, gold with a dark rim,
// so they read over grass and sky alike.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/tween/Ease.h"
#include "farm/money/IUiGetRewardEffect.h"
#include "ui/effects/RewardBillboard.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class UiLayer;
namespace tween {
class Tween;
}
}  // namespace engine

namespace game {

class UiGetRewardEffect : public engine::Component, public engine::di::IInjectable, public IUiGetRewardEffect {
public:
    using Interfaces = engine::di::Interfaces<IUiGetRewardEffect>;

    struct Settings {
        glm::vec3 maxRandomOffset{0.5f, 0.2f, 0.5f};
        glm::vec2 tweenHeight{1.5f, 2.5f};
        glm::vec2 tweenDelay{0.0f, 0.15f};
        glm::vec2 tweenDuration{0.8f, 1.1f};
        engine::tween::EEase tweenEase = engine::tween::EEase::OutQuad;
        float tweenFade = 0.4f;
        // Label text height in reference units (1080 x 1920), bold with a dark rim.
        float textSize = 84.0f;
        // The spread and the timings draw from the effect's own stream.
        uint64_t seed = 0x5EED'B111ull;
    };

    // `ui` may be null (tests, headless without a layer): nothing is drawn.
    explicit UiGetRewardEffect(engine::UiLayer* ui = nullptr);
    UiGetRewardEffect(engine::UiLayer* ui, Settings settings);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<RewardBillboard::Pool> pool) { _pool = std::move(pool); }

    void TweenBillboard(int value, glm::vec3 position);
    void TweenBillboard(int value, glm::vec3 position, glm::vec3 offset) override;

    std::size_t RunningCount() const { return _running.size(); }
    // Labels in flight (for drawing and tests).
    std::vector<RewardBillboard*> RunningLabels() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Running {
        std::shared_ptr<engine::tween::Tween> sequence;
        engine::Ref<RewardBillboard> label;
    };
    void Draw();
    float Between(const glm::vec2& range);
    glm::vec3 InsideUnitSphere();

    engine::UiLayer* _ui;
    Settings _settings;
    engine::Random _random;
    std::shared_ptr<RewardBillboard::Pool> _pool;
    std::vector<Running> _running;
    engine::HookHandle _draw;
};

}  // namespace game
