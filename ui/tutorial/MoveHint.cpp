/*
 * Plays a looping demonstration by driving a slider and the alpha of several graphics from one
 * tween sequence. Tween builds the sequence, KillTween ends it and puts the slider and graphics
 * back to their resting values, and both go through Stop. _sequence is the shared state: while it
 * is set, the hint counts as playing. The callbacks keep their own references and check them
 * before each write, so a slider or graphic that has gone is skipped.
 */
#include "ui/tutorial/MoveHint.h"

#include "core/config/TutorialConfig.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {

void SetAlpha(engine::ui::Graphic& graphic, float alpha) {
    glm::vec4 colour = graphic.Color();
    colour.a = alpha;
    graphic.SetColor(colour);
}

}  // namespace

MoveHint::Timings MoveHint::From(const TutorialConfig& config) {
    return {config.HandDownDuration, config.PauseAfterDownDuration, config.FadeElementDuration,
            config.PauseBeforRepeatDuration};
}

MoveHint::MoveHint(ETutorialHint type, engine::ui::Slider* slider, std::vector<engine::ui::Graphic*> imagesToHide,
                   Timings timings)
    : TweenedHintBase(type), _slider(slider), _timings(timings) {
    for (engine::ui::Graphic* image : imagesToHide) _images.emplace_back(image);
}

MoveHint::~MoveHint() {
    Stop();
}

void MoveHint::Awake() {
    if (engine::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(0.0f);
}

void MoveHint::Tween() {
    // Ends a round already running, so that two sequences never write to the same slider and
    // graphics.
    Stop();
    GetGameObject().SetActive(true);
    _sequence = engine::tween::MakeSequence();
    engine::Ref<engine::ui::Slider> slider = _slider;
    auto down = engine::tween::DoValue(0.0f, 1.0f, _timings.handDown, [slider](float v) {
        if (engine::ui::Slider* s = slider.Get()) s->SetValueWithoutNotify(v);
    });
    down->SetEase(engine::tween::EEase::InOutSine);
    _sequence->Append(down).AppendInterval(_timings.pauseAfterDown);
    // Appending makes the fades run one after another. With the default timings and three images a
    // round lasts 0.4 + 0.3 + 3 * 0.25 + 0.8 = 2.25 seconds.
    for (const auto& ref : _images) {
        auto fade = engine::tween::DoValue(1.0f, 0.0f, _timings.fadeElement, [ref](float a) {
            if (engine::ui::Graphic* g = ref.Get()) SetAlpha(*g, a);
        });
        fade->SetEase(engine::tween::EEase::Linear);
        _sequence->Append(fade);
    }
    _sequence->AppendInterval(_timings.pauseBeforeRepeat);
    // Each round starts with every part shown again.
    _sequence->InsertCallback(0.0f, [images = _images] {
        for (const auto& ref : images)
            if (engine::ui::Graphic* g = ref.Get()) SetAlpha(*g, 1.0f);
    });
    _sequence->SetLoops(-1, engine::tween::ELoopType::Restart);
}

void MoveHint::KillTween() {
    // The rewind comes before Stop, which empties _sequence. The writes after it also cover a call
    // made with no sequence running.
    if (_sequence) _sequence->RewindToStart();
    Stop();
    if (engine::ui::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(0.0f);
    for (const auto& ref : _images)
        if (engine::ui::Graphic* g = ref.Get()) SetAlpha(*g, 1.0f);
    if (GetGameObject().ActiveSelf() && !GetGameObject().IsPendingDestroy()) GetGameObject().SetActive(false);
}

void MoveHint::Stop() {
    if (!_sequence) return;
    // The member is emptied before the kill, so a call that comes back here from Kill finds
    // nothing left to stop.
    auto sequence = std::move(_sequence);
    sequence->Kill();
}

}  // namespace game
