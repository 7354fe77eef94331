/*
 * Each setter records the value first and then passes it on only if its object or text callback is
 * there, so the getters still answer correctly for a view with parts left unset. Numbers reach the
 * callbacks as plain decimal text.
 */
#include "farm/production/BuildingProductsView.h"

#include "engine/core/GameObject.h"

namespace game {

void BuildingProductsView::SetTimerActive(bool state) {
    _timerActive = state;
    if (auto* timer = _setup.timer.Get()) timer->SetActive(state);
}

void BuildingProductsView::SetTimerValue(int value) {
    _timer = value;
    if (_setup.timerText) _setup.timerText(std::to_string(value));
}

void BuildingProductsView::SetCrudeCounterActive(bool state) {
    _counterActive = state;
    if (auto* counter = _setup.crudeCounter.Get()) counter->SetActive(state);
}

void BuildingProductsView::SetCrudeAmount(int value) {
    _amount = value;
    if (_setup.crudeAmountText) _setup.crudeAmountText(std::to_string(value));
}

void BuildingProductsView::SetCrudeMax(int value) {
    _max = value;
    if (_setup.crudeMaxText) _setup.crudeMaxText(std::to_string(value));
}

}  // namespace game
