#pragma once
// ITimer on the game clock, scaled by default (stands still at time scale 0) or unscaled (the
// profile save throttle and the ads manager use unscaled ones). The project context binds it
// as transient; owners may also make their own.

#include "core/utils/ITimer.h"

#include <optional>

namespace game {

class Timer : public ITimer {
public:
    explicit Timer(bool unscaled = false) : _isUnscaled(unscaled) {}

    bool IsReady() const override;
    bool IsPaused() const override { return _t_Paused.has_value(); }
    float Progress() const override;
    float Remained() const override;
    float Duration() const override { return static_cast<float>(_duration); }

    void Add(float duration) override;
    void Set(std::optional<float> duration) override;
    void Set(float duration) override { Set(std::optional<float>(duration)); }
    void Set() { Set(std::optional<float>()); }
    void SetDuration(float duration) override;
    void Reset() override;
    void Pause() override;
    void Unpause() override;

private:
    double Now() const;
    // The clock, frozen at the pause moment while paused.
    double PausableTime() const { return _t_Paused ? *_t_Paused : Now(); }
    double ProgressD() const;

    bool _isUnscaled;
    double _t_Bgn = 0;
    double _t_End = 0;
    std::optional<double> _t_Paused;
    double _duration = 0;
};

}  // namespace game
