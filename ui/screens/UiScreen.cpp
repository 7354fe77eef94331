/*
 * Turns a screen object's activation into the OnShow and OnClose commands: ShowHide only sets the
 * object active or inactive, and OnEnable and OnDisable then fire them.
 */
#include "ui/screens/UiScreen.h"

#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "ui/IUiNavigator.h"

namespace game {

// Call this before Start, which reads the close-button flag once; setting it later wires nothing.
void UiScreen::Configure(EScreen screen, bool hasCloseButton) {
    _screen = screen;
    _hasCloseButton = hasCloseButton;
}

void UiScreen::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IUiNavigator>());
}

void UiScreen::ShowHide(bool show) {
    GetGameObject().SetActive(show);
}

void UiScreen::OnEnable() {
    _onShow.Execute();
}

void UiScreen::OnDisable() {
    _onClose.Execute();
}

void UiScreen::Start() {
    if (_hasCloseButton)
        _disposables.Add(_closeButton.Subscribe([this] {
            // The navigator is read at press time, so one given after Start still counts.
            if (_navigator) _navigator->Open(EScreen::None);
        }));
}

void UiScreen::OnDestroy() {
    _disposables.Dispose();
}

void UiScreen::PressCloseButton() {
    _closeButton.Execute();
}

}  // namespace game
