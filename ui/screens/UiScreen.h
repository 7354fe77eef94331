#pragma once
// Base of every screen component: activating its object shows it (OnShow), deactivating hides it
// (OnClose); an optional close button opens None through the navigator.

#include "core/config/EScreen.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "ui/screens/IUiScreen.h"

#include <memory>

namespace game {

class IUiNavigator;

class UiScreen : public engine::Component, public engine::di::IInjectable, public IUiScreen {
public:
    // Scene data: the screen's id, and whether it has a close button.
    void Configure(EScreen screen, bool hasCloseButton);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IUiNavigator> navigator) { _navigator = std::move(navigator); }

    engine::rx::ReactiveCommand<>& OnClose() override { return _onClose; }
    engine::rx::ReactiveCommand<>& OnShow() override { return _onShow; }
    EScreen Screen() const override { return _screen; }
    void ShowHide(bool show) override;

    // The close button's press (drawn by the screen; scripted runs and tests press it here).
    void PressCloseButton();
    bool HasCloseButton() const { return _hasCloseButton; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    std::shared_ptr<IUiNavigator> _navigator;

private:
    EScreen _screen = EScreen::None;
    bool _hasCloseButton = false;
    engine::rx::ReactiveCommand<> _closeButton;
    engine::rx::ReactiveCommand<> _onClose;
    engine::rx::ReactiveCommand<> _onShow;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
