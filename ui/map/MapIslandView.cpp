/*
 * Keeps the number, star count and image flags it was last given and mirrors them into widgets
 * that may be absent. A travel button press runs PressTravel, which feeds the stream OnTravel
 * hands out.
 */
#include "ui/map/MapIslandView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {

void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void MapIslandView::Awake() {
    if (_parts.travel) _parts.travel->OnClick().Subscribe([this] { PressTravel(); }).AddTo(_wiring);
}

void MapIslandView::SetIslandNumber(int number) {
    _number = number;
    if (_parts.number) _parts.number->SetText(std::to_string(number));
}

void MapIslandView::SetActive_UnlockedImage(bool on) {
    _unlocked = on;
    Show(_parts.unlocked, on);
}

void MapIslandView::SetActive_LockedImage(bool on) {
    _locked = on;
    Show(_parts.locked, on);
}

void MapIslandView::SetActive_Stars(bool on) {
    Show(_parts.starsBackground, on);
}

void MapIslandView::SetActive_YouAreHere(bool on) {
    _here = on;
    Show(_parts.youAreHere, on);
}

void MapIslandView::SetStars(int count) {
    _stars = count;
    // Index k needs a count of at least k + 1: a count of 2 shows indexes 0 and 1 and hides index
    // 2.
    for (std::size_t k = 0; k < _parts.stars.size(); ++k) Show(_parts.stars[k], count >= static_cast<int>(k) + 1);
}

}  // namespace game
