/*
 * Flies a burst of coins as one tween sequence and reports each landing and the end of the flight.
 * Play and SpawnCoinsForTotal differ mainly in what a landing pays; both lay out their coins
 * through AddCoinMove. The tweens write positions straight into _coins, which Draw reads each
 * frame. Only one flight runs at a time: _busy guards the coin list and the sequence, and a
 * request made meanwhile is paid at once without coins. Callbacks reach the effect through a Ref
 * and test it, because they may run after it is gone.
 */
#include "ui/effects/UiGetCoinEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiLayer.h"
#include "ui/widgets/CoinSprites.h"
#include "ui/widgets/UiReference.h"

#include <imgui.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Moves one coin from where it is when the move starts to a fixed end.
class CoinMove final : public engine::tween::Tween {
public:
    // The position is held by reference so that Apply moves the listed coin itself; the coin must
    // therefore outlive the tween.
    CoinMove(glm::vec2& position, glm::vec2 end, float duration) : Tween(duration), _position(position), _end(end) {}

protected:
    // Read at the start of the move, not at construction: a coin's flight is created before its
    // rise has run, yet must leave from where the rise took it.
    void OnStart() override { _from = _position; }
    // Eased 0 gives the start and 1 the end: from (540, 960) to (540, 100), 0.5 gives (540, 530).
    void Apply(float eased) override { _position = _from + (_end - _from) * eased; }

private:
    glm::vec2& _position;  // the effect's coin list never reallocates once made
    glm::vec2 _from{0.0f};
    glm::vec2 _end;
};

}  // namespace

UiGetCoinEffect::UiGetCoinEffect(engine::UiLayer* ui) : UiGetCoinEffect(ui, Settings{}) {}

UiGetCoinEffect::UiGetCoinEffect(engine::UiLayer* ui, Settings settings)
    : _ui(ui), _settings(settings), _random(settings.seed) {}

// Rounds the running total and hands out the differences, so rounding errors do not pile up. For 4
// coins and 10 the running totals 2.5, 5, 7.5 and 10 round to 2, 5, 8 and 10, giving shares 2, 3,
// 3, 2. The last fraction is exactly 1, so the sum is total whenever a float holds total exactly,
// as it does for every int up to 16,777,216.
std::vector<int> UiGetCoinEffect::Shares(int count, int total) {
    std::vector<int> shares;
    // Keeps a zero out of the division and a negative count out of reserve.
    if (count <= 0) return shares;
    shares.reserve(static_cast<std::size_t>(count));
    const float n = static_cast<float>(count);
    const float t = static_cast<float>(total);
    // nearbyint keeps halves to even under the default rounding mode (std::round would not).
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        const float fraction = static_cast<float>(i + 1) / n;
        const int reached = static_cast<int>(std::nearbyint(fraction * t));
        shares.push_back(reached - previous);
        previous = reached;
    }
    return shares;
}

void UiGetCoinEffect::Start() {
    EnsureCoins();
}

// Fills the list once and does nothing afterwards. Start calls it early, and both flight methods
// call it again in case they run before Start. Resizing the list later would break the references
// held by running CoinMoves.
void UiGetCoinEffect::EnsureCoins() {
    if (!_coins.empty() || MaxCoins() == 0) return;
    _coins.assign(static_cast<std::size_t>(MaxCoins()), Coin{_settings.defaultStart, false});
}

void UiGetCoinEffect::OnEnable() {
    // The callback captures this, so the handle must be removed before the effect goes away.
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void UiGetCoinEffect::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void UiGetCoinEffect::OnDestroy() {
    // The coin moves hold references into _coins, so they must stop before the list is destroyed.
    if (_sequence) _sequence->Kill();
    if (_pulse) _pulse->Kill();
}

void UiGetCoinEffect::Play(int amount, std::function<void()> perCoin, std::function<void()> end) {
    // With the default limit of 40, an amount of 100 means 40 perCoin calls; a negative amount
    // becomes 0 and only end runs.
    const int n = std::clamp(amount, 0, MaxCoins());
    // Busy: the coins cannot fly, but the reward is still the player's.
    if (_busy || n == 0) {
        for (int i = 0; i < n; ++i)
            if (perCoin) perCoin();
        if (end) end();
        return;
    }
    EnsureCoins();
    _busy = true;
    _sequence = engine::tween::MakeSequence();
    // Selects unscaled time. Pulse makes no such call, so its sequence stays on the scaled clock.
    _sequence->SetUpdate(true);
    for (int i = 0; i < n; ++i) AddCoinMove(*_sequence, static_cast<std::size_t>(i), perCoin);
    engine::Ref<UiGetCoinEffect> self(this);
    _sequence->OnComplete([self, end] {
        if (end) end();
        if (UiGetCoinEffect* effect = self.Get()) {
            effect->_sequence.reset();
            effect->_busy = false;
        }
    });
}

void UiGetCoinEffect::SpawnCoinsForTotal(int count, int total, std::function<void(int)> perCoin,
                                         std::function<void()> end) {
    const int n = std::clamp(count, 0, MaxCoins());
    // Split over the clamped n, not count: 100 coins for a total of 400 become 40 coins of 10, and
    // the full 400 is still paid.
    const std::vector<int> shares = Shares(n, total);
    if (_busy || n == 0) {
        if (n == 0 && total != 0 && perCoin) perCoin(total);  // no coin to carry it: paid at once
        // When n is 0 the shares are empty, so this loop adds nothing to the single payment above.
        for (int share : shares)
            if (perCoin) perCoin(share);
        if (end) end();
        return;
    }
    EnsureCoins();
    _busy = true;
    _sequence = engine::tween::MakeSequence();
    _sequence->SetUpdate(true);
    for (int i = 0; i < n; ++i) {
        // Copied for the lambda, since the shares vector is gone by the time the coin lands.
        const int share = shares[static_cast<std::size_t>(i)];
        AddCoinMove(*_sequence, static_cast<std::size_t>(i), [perCoin, share] {
            if (perCoin) perCoin(share);
        });
    }
    engine::Ref<UiGetCoinEffect> self(this);
    _sequence->OnComplete([self, end] {
        // Released before end runs, so end can start another flight that really flies.
        if (UiGetCoinEffect* effect = self.Get()) {
            effect->_sequence.reset();
            effect->_busy = false;
        }
        if (end) end();
    });
}

void UiGetCoinEffect::AddCoinMove(engine::tween::Sequence& sequence, std::size_t i, std::function<void()> landed) {
    Coin& coin = _coins[i];
    // The previous flight left the coin at the target; the rise has to begin from the start point
    // again.
    coin.position = _settings.defaultStart;
    coin.active = false;

    // A random point on the unit sphere; its x and y spread the coins, depth is dropped.
    glm::vec3 r{0.0f, 1.0f, 0.0f};
    // Draws points in a cube and keeps those inside the unit ball, which makes all directions
    // equally likely. Very short vectors are refused because normalising them is unstable. About
    // 52% of draws pass, so the fixed fallback direction is left in only some 7 cases in a
    // million.
    for (int tries = 0; tries < 16; ++tries) {
        glm::vec3 p{_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f)};
        const float length = glm::length(p);
        if (length > 1e-3f && length <= 1.0f) {
            r = p / length;
            break;
        }
    }
    // With the defaults, r = (0.6, -0.8) gives (540 + 96, 960 - 100 - 128) = (636, 732).
    const glm::vec2 risen =
        _settings.defaultStart + glm::vec2(0.0f, -100.0f) + glm::vec2(r.x, r.y) * _settings.tween1MaxRadius;
    const float riseDelay = _random.Range(0.0f, std::max(_settings.tween1MaxDelay, 0.0f));
    auto rise = std::make_shared<CoinMove>(coin.position, risen, _settings.tween1Duration);
    rise->SetEase(_settings.tween1Ease).SetDelay(riseDelay);
    sequence.Insert(0.0f, rise);
    engine::Ref<UiGetCoinEffect> self(this);
    // The coin stays hidden until its own delay has passed, so waiting coins do not show as a
    // stack at the start point.
    sequence.InsertCallback(riseDelay, [self, i] {
        if (UiGetCoinEffect* effect = self.Get()) effect->_coins[i].active = true;
    });

    // The same for each coin: 0.35 + 0.05 = 0.40 s by default. The random flightDelay, up to 0.35
    // s, and the 0.5 s flight then spread the landings between 0.90 and 1.25 s.
    const float flightAt = std::max(_settings.tween1Duration, 0.0f) + std::max(_settings.tween2Delay, 0.0f);
    const float flightDelay = _random.Range(0.0f, std::max(_settings.tween2MaxDelay, 0.0f));
    // The target is copied here, so SetDefaultTarget does not redirect coins already laid out.
    auto flight = std::make_shared<CoinMove>(coin.position, _settings.defaultTarget, _settings.tween2Duration);
    flight->SetEase(_settings.tween2Ease).SetDelay(flightDelay);
    sequence.Insert(flightAt, flight);
    // Landing as a callback at the flight's end: it fires even when float sums put the flight's
    // own end a hair past the sequence's.
    sequence.InsertCallback(flightAt + flightDelay + std::max(_settings.tween2Duration, 0.0f),
                            [self, i, landed = std::move(landed)] {
                                // Runs before the effect is tested, so the landing callback does
                                // not depend on the effect still existing.
                                if (landed) landed();
                                if (UiGetCoinEffect* effect = self.Get()) effect->Landed(i);
                            });
}

void UiGetCoinEffect::Landed(std::size_t i) {
    _coins[i].active = false;
    _coins[i].position = _settings.defaultTarget;
    // Landings during a pulse do not restart it, so a dense stream of coins cannot make the scale
    // jump back.
    if (!_pulsing) Pulse();
}

void UiGetCoinEffect::Pulse() {
    _pulsing = true;
    // Half the time up and half down: 0.1 s from 1 to 1.25 and 0.1 s back, by default.
    const float half = std::max(_settings.targetAnimationDuration, 0.0f) * 0.5f;
    const float peak = _settings.maxTargetScaleAmount;
    engine::Ref<UiGetCoinEffect> self(this);
    auto setter = [self](float s) {
        if (UiGetCoinEffect* effect = self.Get()) effect->_targetScale = s;
    };
    auto pulse = engine::tween::MakeSequence();
    auto up = engine::tween::DoValue(1.0f, peak, half, setter);
    up->SetEase(engine::tween::EEase::OutQuad);
    auto down = engine::tween::DoValue(peak, 1.0f, half, setter);
    down->SetEase(engine::tween::EEase::InQuad);
    pulse->Append(up).Append(down);
    pulse->OnComplete([self] {
        if (UiGetCoinEffect* effect = self.Get()) {
            effect->_pulsing = false;
            effect->_targetScale = 1.0f;
            effect->_pulse.reset();
        }
    });
    _pulse = pulse;
}

void UiGetCoinEffect::Draw() const {
    if (!_busy || !GetGameObject().ActiveInHierarchy()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const UiReference ref = UiReference::ForDisplay({display.x, display.y});
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float radius = ref.Size(_settings.coinSize * 0.5f);
    for (const Coin& coin : _coins) {
        if (!coin.active) continue;
        const glm::vec2 at = ref.ToWindow(coin.position);
        if (_settings.sprite == ESprite::Gem)
            DrawGemSprite(*list, {at.x, at.y}, radius);
        else
            DrawCoinSprite(*list, {at.x, at.y}, radius);
    }
}

}  // namespace game
