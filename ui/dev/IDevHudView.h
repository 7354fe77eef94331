#pragma once
// The developer HUD's two views as its controller sees them: the panel's presses, toggles and
// read-outs, and the hidden button that opens it.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class IDevHudView {
public:
    virtual ~IDevHudView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnNextButtonPressed() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnPrevButtonPressed() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnAddSoftCcyButtonPressed() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnProgressButtonPressed() const = 0;
    virtual engine::rx::Observable<int> OnLevelSelect() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnCloseButtonPressed() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnANRButtonPressed() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnDeleteSavesButtonPressed() const = 0;
    virtual engine::rx::Observable<bool> OnNoInterToggle() const = 0;
    virtual engine::rx::Observable<bool> OnNoAdsToggle() const = 0;
    virtual engine::rx::Observable<bool> OnHideUI() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnEnableUiClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnTestCrashClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnRateUseReset() const = 0;

    virtual void SetGrassErased(const std::string& text) = 0;
    virtual void SetHayCollected(const std::string& text) = 0;
    virtual void SetHayPool(const std::string& text) = 0;
    virtual void SetTimer(const std::string& text) = 0;
    virtual void SetProgress(const std::string& text) = 0;
    // Shows or hides the panel.
    virtual void SetAcitve(bool state) = 0;
    virtual void SetLevelNumber(int value) = 0;
    // Shows the enable-interface button (while the interface is hidden).
    virtual void SetEnableUiButtonState(bool state) = 0;
    virtual void SetCustomString(const std::string& text) = 0;
};

class IDevHudActivatorView {
public:
    virtual ~IDevHudActivatorView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnActivateButtonClick() const = 0;
    // Off (the start): the hidden button is not there to be pressed.
    virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace game
