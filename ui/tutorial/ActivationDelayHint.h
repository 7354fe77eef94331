#pragma once
// Something that appears once, a while after its hint first comes on (the camera hint's blend
// time of its type), and then stays: turning the hint off never hides it.

#include "ui/tutorial/TutorialHintBase.h"

#include <functional>
#include <memory>

namespace engine::tween {
class Tween;
}

namespace game {

struct TutorialConfig;

class ActivationDelayHint final : public TutorialHintBase {
public:
    // `playEffect` may be empty.
    ActivationDelayHint(ETutorialHint type, std::shared_ptr<const TutorialConfig> config,
                        std::function<void()> playEffect = {});
    ~ActivationDelayHint() override;

    void SetActive(bool on) override;
    bool IsActivated() const { return _activated; }

protected:
    void Awake() override;

private:
    void Activate();

    std::shared_ptr<const TutorialConfig> _config;
    std::function<void()> _playEffect;
    bool _started = false;
    bool _activated = false;
    std::shared_ptr<engine::tween::Tween> _timer;
};

}  // namespace game
