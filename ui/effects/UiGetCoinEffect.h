#pragma once
// A burst of coin icons that rises from a start point, scatters and flies to a target (a wallet
// counter). Each coin reports its landing, so the wallet is credited coin by coin, and the whole
// flight reports its end (when the profile is saved). Flights run on unscaled time, so they land
// during a full-screen ad; the target's pulse runs on the scaled clock and waits for it.
//
// Positions are in the interface's reference units (1080 x 1920, origin top-left, y down).
// The scatter draws from the effect's own seeded stream, so a run's save does not depend on
// whether anything else drew random numbers.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"
#include "engine/core/Random.h"
#include "engine/tween/Ease.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class UiLayer;
namespace tween {
class Sequence;
class Tween;
}  // namespace tween
}  // namespace engine

namespace game {

class UiGetCoinEffect : public engine::Component {
public:
    enum class ESprite { Coin, Gem };

    struct Settings {
        int maxCoins = 40;
        glm::vec2 defaultStart{540.0f, 960.0f};
        glm::vec2 defaultTarget{540.0f, 100.0f};
        float maxTargetScaleAmount = 1.25f;
        float targetAnimationDuration = 0.2f;
        // Rise and scatter.
        float tween1MaxDelay = 0.15f;
        float tween1Duration = 0.35f;
        float tween1MaxRadius = 160.0f;
        engine::tween::EEase tween1Ease = engine::tween::EEase::OutQuad;
        // Flight to the target.
        float tween2Delay = 0.05f;
        float tween2MaxDelay = 0.35f;
        float tween2Duration = 0.5f;
        engine::tween::EEase tween2Ease = engine::tween::EEase::InQuad;
        uint64_t seed = 0x5EED'C011ull;
        ESprite sprite = ESprite::Coin;
        float coinSize = 72.0f;  // reference units
    };

    struct Coin {
        glm::vec2 position{0.0f};
        bool active = false;
    };

    // ui null: nothing is drawn (headless runs draw nothing either); the flights still run.
    explicit UiGetCoinEffect(engine::UiLayer* ui = nullptr);
    UiGetCoinEffect(engine::UiLayer* ui, Settings settings);

    // Flies min(maxCoins, amount) coins; perCoin runs at each landing.
    void Play(int amount, std::function<void()> perCoin, std::function<void()> end);
    // Flies min(maxCoins, count) coins that carry Shares(n, total) between them.
    void SpawnCoinsForTotal(int count, int total, std::function<void(int)> perCoin, std::function<void()> end);

    // Coin i of n carries nearest(T(i) total) - nearest(T(i - 1) total), T(j) = (j + 1) / n in
    // single precision, halves to even; the shares add up to total.
    static std::vector<int> Shares(int count, int total);

    bool IsBusy() const { return _busy; }
    bool IsTargetPulsing() const { return _pulsing; }
    float TargetScale() const { return _targetScale; }
    const std::vector<Coin>& Coins() const { return _coins; }
    int MaxCoins() const { return std::max(_settings.maxCoins, 0); }
    const Settings& GetSettings() const { return _settings; }
    void SetDefaultStart(glm::vec2 start) { _settings.defaultStart = start; }
    void SetDefaultTarget(glm::vec2 target) { _settings.defaultTarget = target; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsureCoins();
    // Lays out coin i's rise, flight and landing on the sequence.
    void AddCoinMove(engine::tween::Sequence& sequence, std::size_t i, std::function<void()> landed);
    void Landed(std::size_t i);
    void Pulse();
    void Draw() const;

    engine::UiLayer* _ui;
    Settings _settings;
    engine::Random _random;
    std::vector<Coin> _coins;
    std::shared_ptr<engine::tween::Sequence> _sequence;
    std::shared_ptr<engine::tween::Tween> _pulse;
    float _targetScale = 1.0f;
    bool _busy = false;
    bool _pulsing = false;
    engine::HookHandle _draw;
};

}  // namespace game
