#pragma once
// The settings panel as its controller and the HUD's gear see it: the vibration setting, whether
// the panel is open, the four link presses, opening it, and what the controller fills in.

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class IUiSettings {
public:
    virtual ~IUiSettings() = default;
    virtual engine::rx::ReactiveProperty<bool>& VibroSetting() = 0;
    virtual const engine::rx::ReactiveProperty<bool>& IsOpened() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnPrivacySettingsButtonClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnPrivacyButtonClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnTermsOfUseButtonClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnSupportButtonClick() const = 0;
    virtual void Open() = 0;
    virtual void SetVibroActive(bool state) = 0;
    virtual void SetVersion(std::string text) = 0;
    virtual void SetPrivacySettingsActive(bool state) = 0;
    virtual void RefreshButtons() = 0;
};

}  // namespace game
