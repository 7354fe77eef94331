#pragma once
// A hand that shows how to drive: it slides down the stick's track, waits, the listed parts fade
// one after another, a pause, and again from the start, for as long as the hint is on.

#include "engine/core/Ref.h"
#include "ui/tutorial/TweenedHintBase.h"

#include <memory>
#include <vector>

namespace engine::tween {
class Sequence;
}
namespace engine::ui {
class Graphic;
class Slider;
}  // namespace engine::ui

namespace game {

struct TutorialConfig;

class MoveHint final : public TweenedHintBase {
public:
    struct Timings {
        float handDown = 0.4f;
        float pauseAfterDown = 0.3f;
        float fadeElement = 0.25f;
        float pauseBeforeRepeat = 0.8f;
    };
    static Timings From(const TutorialConfig& config);

    MoveHint(ETutorialHint type, engine::ui::Slider* slider, std::vector<engine::ui::Graphic*> imagesToHide,
             Timings timings);
    ~MoveHint() override;

    bool IsPlaying() const { return _sequence != nullptr; }

protected:
    void Awake() override;
    void Tween() override;
    void KillTween() override;

private:
    void Stop();

    engine::Ref<engine::ui::Slider> _slider;
    std::vector<engine::Ref<engine::ui::Graphic>> _images;
    Timings _timings;
    std::shared_ptr<engine::tween::Sequence> _sequence;
};

}  // namespace game
