#pragma once
// Shows and hides an object with a button: from its start, every click of the button flips
// whether the target is active.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/ui/Button.h"

namespace game {

class ActivationButton : public engine::Component {
public:
    ActivationButton(engine::ui::Button* button, engine::GameObject* target) : _button(button), _target(target) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::GameObject> _target;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
