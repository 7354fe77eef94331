#pragma once
// A settings switch: a button whose State flips with each press and shows its on or off look
// (the off look at 70 % alpha).

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class UiSettingsButton final : public engine::Component {
public:
    UiSettingsButton(engine::ui::Button* button, engine::GameObject* onLook, engine::GameObject* offLook);

    engine::rx::ReactiveProperty<bool> State{true};
    engine::ui::Button* GetButton() const { return _button; }
    float Alpha() const;

protected:
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    engine::ui::Button* _button;
    engine::ui::Image* _image = nullptr;
    engine::GameObject* _onLook;
    engine::GameObject* _offLook;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
