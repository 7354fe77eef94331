#pragma once
// An on/off control: a tap flips it while interactable and OnValueChanged reports the new state.
// Its check graphic (optional) is shown only while on.

#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    // Reports the change (only a change).
    void SetIsOn(bool on);
    // For screens that fill the control from saved state.
    void SetIsOnWithoutNotify(bool on);
    rx::Observable<bool> OnValueChanged() const { return _onValueChanged.AsObservable(); }

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& event) override;

private:
    void ShowCheck();

    bool _isOn = false;
    Ref<Graphic> _graphic;
    rx::Subject<bool> _onValueChanged;
};

}  // namespace engine::ui
