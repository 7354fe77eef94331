#pragma once
// A pressable control: a tap (down and up over it) raises OnClick while it is interactable.
// Screens subscribe to OnClick and keep the subscription in their disposables.

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    rx::Observable<rx::Unit> OnClick() const { return _onClick.AsObservable(); }
    // A tap done by code (tutorials, tests): the same as a real one, ignored while not interactable.
    void Click();

    void OnPointerClick(const PointerEventData& event) override;

private:
    rx::Subject<rx::Unit> _onClick;
};

}  // namespace engine::ui
